#!/bin/sh
# Installs the udev rule that gives the user at the seat access to the power
# tester's HID interfaces (0483:5750) and to its controller in the Allwinner
# FEL boot mode (1f3a:efe8), then reloads udev.
#
# The rule is the file the package ships (70-ampliq.rules), found beside this
# script: <prefix>/lib/udev/rules.d in an installed layout, the folder above
# in the source and build folders. When the package's rule is already where
# udev reads it (/usr/lib/udev/rules.d or /lib/udev/rules.d), nothing is
# written. Otherwise the copy goes to /etc/udev/rules.d under a name of its
# own (70-ampliq-fel-driver.rules), so that it never shadows the package's
# rule, and the package's purge removes it.
#
# Ampliq starts this through pkexec, which resets the environment; nothing
# here depends on it. Options:
#   --trigger     re-apply the rules to devices that are already plugged in
#   --root DIR    install below DIR instead of / and leave udev alone
#                 (packaging and tests)
# Exit codes: 0 done (or already in place), 1 bad usage or not root, 2 the
# rule could not be found or written. Never 126 or 127: pkexec reports its
# own outcomes with those.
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

for packaged in "$root/usr/lib/udev/rules.d/70-ampliq.rules" "$root/lib/udev/rules.d/70-ampliq.rules"; do
    if [ -f "$packaged" ]; then
        echo "already in place: $packaged"
        exit 0
    fi
done

here=$(cd "$(dirname "$0")" && pwd -P)
shipped=""
for candidate in "$here/../../../lib/udev/rules.d/70-ampliq.rules" "$here/../70-ampliq.rules"; do
    if [ -f "$candidate" ]; then shipped=$candidate; break; fi
done
if [ -z "$shipped" ]; then
    echo "the rule file 70-ampliq.rules is not beside $here" >&2
    exit 2
fi
# Written as root into udev's configuration: a rule file that someone else
# could have changed is not copied.
if [ -z "$root" ]; then
    owner=$(stat -L -c %u "$shipped") || exit 2
    mode=$(stat -L -c %a "$shipped") || exit 2
    if [ "$owner" -ne 0 ] || [ $((0$mode & 022)) -ne 0 ]; then
        echo "$shipped is not root's alone (owner $owner, mode $mode)" >&2
        exit 2
    fi
fi

dir="$root/etc/udev/rules.d"
rule="$dir/70-ampliq-fel-driver.rules"
tmp="$rule.tmp.$$"
if ! mkdir -p "$dir"; then
    echo "cannot create $dir" >&2
    exit 2
fi
if ! cp "$shipped" "$tmp"; then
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
