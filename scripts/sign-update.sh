#!/bin/bash
# Signs the offer of an update answer with the product's Ed25519 key, as the
# program checks it (update/UpdateTrust.h): the signature goes into the
# answer's data."signature".
#
#   scripts/sign-update.sh genkey PRIVATE.pem   new key pair; prints the public key
#                                               (the build setting AMPLIQ_UPDATE_PUBLIC_KEY)
#   scripts/sign-update.sh pubkey PRIVATE.pem   the public key of a private key
#   scripts/sign-update.sh sign PRIVATE.pem VERSION URL SHA256
#                                               prints the signature (base64)
#
# The private key never goes into the repository or a build; keep it where
# releases are signed. Needs openssl (1.1.1 or later).
set -euo pipefail

usage() {
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 1
}

public_key() {
  # The DER form ends with the 32 raw bytes of the key.
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64 -w0
  echo
}

[ $# -ge 2 ] || usage
command=$1
key=$2
case "$command" in
  genkey)
    [ $# -eq 2 ] || usage
    [ ! -e "$key" ] || { echo "sign-update: $key exists; not overwritten" >&2; exit 1; }
    (umask 077 && openssl genpkey -algorithm ed25519 -out "$key")
    public_key "$key"
    ;;
  pubkey)
    [ $# -eq 2 ] || usage
    public_key "$key"
    ;;
  sign)
    [ $# -eq 5 ] || usage
    message=$(mktemp)
    trap 'rm -f "$message"' EXIT
    sha=$(printf '%s' "$5" | tr 'A-F' 'a-f')
    printf 'ampliq-update-v1\n%s\n%s\n%s\n' "$3" "$4" "$sha" > "$message"
    openssl pkeyutl -sign -inkey "$key" -rawin -in "$message" | base64 -w0
    echo
    ;;
  *)
    usage
    ;;
esac
