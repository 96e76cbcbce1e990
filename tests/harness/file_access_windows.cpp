// SPDX-License-Identifier: MIT
// Windows has no capabilities to drop, and the tests of unreadable files rest on POSIX
// permissions, which Windows does not have: they are Linux-only (KORVANTIS_LINUX_ONLY), and the
// object only says it could not bind.
#include "harness/file_access.h"

namespace harness {

PermissionsBind::PermissionsBind() = default;
PermissionsBind::~PermissionsBind() = default;

}  // namespace harness
