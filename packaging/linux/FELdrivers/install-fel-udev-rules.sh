#!/bin/sh
# Installs the udev rule that gives the user at the seat access to the power
# tester's HID interfaces (0483:5750) and to its controller in the Allwinner
# FEL boot mode (1f3a:efe8), then reloads udev.
#
# Ampliq starts this through pkexec, which resets the environment; nothing
# here depends on it. Options:
#   --trigger     re-apply the rules to devices that are already plugged in
#   --root DIR    install below DIR instead of / and leave udev alone
#                 (packaging and tests)
# Exit codes: 0 done, 1 bad usage or not root, 2 the rule could not be
# written. Never 126 or 127: pkexec reports its own outcomes with those.
set -u
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH

root=""
trigger=0
while [ $# -gt 0 ]; do
    case "$1" in
        --trigger) trigger=1 ;;
        --root)
            if [ $# -lt 2 ]; then echo "--root needs a folder" >&2; exit 1; fi
            shift
            root="$1"
            ;;
        *) echo "unknown option: $1" >&2; exit 1 ;;
    esac
    shift
done

if [ -z "$root" ] && [ "$(id -u)" -ne 0 ]; then
    echo "must run as root (pkexec or sudo)" >&2
    exit 1
fi

dir="$root/etc/udev/rules.d"
rule="$dir/70-ampliq.rules"
tmp="$rule.tmp.$$"
if ! mkdir -p "$dir"; then
    echo "cannot create $dir" >&2
    exit 2
fi
# The number sorts before 73-seat-late.rules, which turns the uaccess tag
# into an ACL for the seated user.
if ! cat > "$tmp" <<'RULES'
# Ampliq: give the user at the seat access to the power tester's HID
# interfaces and to its controller in FEL boot mode. Must sort before
# 73-seat-late.rules, which applies the uaccess tag.
SUBSYSTEM=="hidraw", KERNEL=="hidraw*", ATTRS{idVendor}=="0483", ATTRS{idProduct}=="5750", MODE="0660", GROUP="plugdev", TAG+="uaccess"
SUBSYSTEM=="usb", ATTR{idVendor}=="1f3a", ATTR{idProduct}=="efe8", MODE="0660", GROUP="plugdev", TAG+="uaccess"
RULES
then
    rm -f "$tmp"
    echo "cannot write $rule" >&2
    exit 2
fi
if ! chmod 0644 "$tmp" || ! mv -f "$tmp" "$rule"; then
    rm -f "$tmp"
    echo "cannot write $rule" >&2
    exit 2
fi
echo "installed $rule"

if [ -n "$root" ]; then
    exit 0
fi
# Without a running udevd (containers) the reload fails; the rule is in
# place and applies from the next event on.
if ! udevadm control --reload; then
    echo "warning: udev rules not reloaded" >&2
    exit 0
fi
if [ "$trigger" -eq 1 ]; then
    udevadm trigger --subsystem-match=usb --subsystem-match=hidraw || echo "warning: udev trigger failed" >&2
fi
exit 0
