#!/usr/bin/env bash
# Runs a test binary in a mount namespace of its own when that can be had
# (root, or a user allowed to unshare), so its tests may mount small file
# systems without touching the machine's. Otherwise those tests skip and say why.
if unshare -m --propagation private true 2>/dev/null; then
  exec unshare -m --propagation private env MORVANTIX_PRIVATE_MOUNTS=1 "$@"
fi
exec "$@"
