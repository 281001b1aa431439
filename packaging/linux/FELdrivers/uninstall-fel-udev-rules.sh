#!/bin/sh
# Removes the udev rule that install-fel-udev-rules.sh put in place and
# reloads udev, so the power tester and its FEL boot mode fall back to the
# system's default permissions (or to the package's rule, which stays).
# Earlier versions wrote the rule as /etc/udev/rules.d/70-ampliq.rules; that
# file goes too while it holds what they wrote, and stays once someone
# changed it.
#
# Options as for the install script:
#   --trigger     re-apply the rules to devices that are already plugged in
#   --root DIR    remove below DIR instead of / and leave udev alone
# Exit codes: 0 done (also when no rule was installed), 1 bad usage or not
# root, 2 the rule could not be removed. Never 126 or 127.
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

# The texts earlier versions wrote (SHA-256); the package's postrm knows
# the same two.
legacy_sums="c5bd1af430379adca82547a36060d9fb80fae046401f4c466dd450639f5079eb
74130fb63b9922c090390df7d750fabc92ebfafbd7308243b8b8a99a57837cdb"

remove() {
    if ! rm -f "$1"; then
        echo "cannot remove $1" >&2
        exit 2
    fi
    echo "removed $1"
}

dir="$root/etc/udev/rules.d"
rule="$dir/70-ampliq-fel-driver.rules"
removed=0
if [ -e "$rule" ] || [ -L "$rule" ]; then
    remove "$rule"
    removed=1
fi
legacy="$dir/70-ampliq.rules"
if [ -f "$legacy" ] && [ ! -L "$legacy" ]; then
    sum=$(sha256sum < "$legacy" | cut -d " " -f 1)
    [ -n "$sum" ] || sum=unreadable
    case "$legacy_sums" in
        *"$sum"*) remove "$legacy"; removed=1 ;;
    esac
fi
if [ "$removed" -eq 0 ]; then
    echo "no rule at $rule"
fi

if [ -n "$root" ]; then
    exit 0
fi
if ! udevadm control --reload; then
    echo "warning: udev rules not reloaded" >&2
    exit 0
fi
if [ "$trigger" -eq 1 ]; then
    udevadm trigger --subsystem-match=usb --subsystem-match=hidraw || echo "warning: udev trigger failed" >&2
fi
exit 0
