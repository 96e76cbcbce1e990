// SPDX-License-Identifier: MIT
// File permissions that bind root too, for tests of unreadable files and folders.
#pragma once

namespace harness {

// While the object lives, this thread is held to file permissions as any other user is: the
// capabilities that let root read, search and write past them are out of its effective set.
// They stay permitted, so the end of the object takes them back.
class PermissionsBind {
 public:
  PermissionsBind();
  ~PermissionsBind();
  PermissionsBind(const PermissionsBind&) = delete;
  PermissionsBind& operator=(const PermissionsBind&) = delete;

  // False when the capabilities could not be changed; a process without them is bound anyway.
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool changed_ = false;
  unsigned saved_[2] = {0, 0};
};

}  // namespace harness
