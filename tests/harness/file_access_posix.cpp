// SPDX-License-Identifier: MIT
#include "harness/file_access.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace harness {

namespace {

// Clears the two capabilities that let root pass file permissions from the calling thread's
// effective set, and puts the saved set back at the end. The destructor acts only when changed_
// says the constructor's capset worked.
constexpr unsigned Overrides = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;

// Capabilities are a property of the thread in Linux; the raw calls change only this one.
bool GetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}
bool SetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

PermissionsBind::PermissionsBind() {
  __user_cap_data_struct data[2]{};
  if (!GetCaps(data)) return;
  saved_[0] = data[0].effective;
  saved_[1] = data[1].effective;
  // Both bits are below 32 (1 and 2, together the mask 6), so they sit in data[0]; data[1] is
  // saved only to be written back.
  if ((data[0].effective & Overrides) == 0) {
    ok_ = true;
    return;
  }
  data[0].effective &= ~Overrides;
  changed_ = ok_ = SetCaps(data);
}

PermissionsBind::~PermissionsBind() {
  if (!changed_) return;
  __user_cap_data_struct data[2]{};
  if (!GetCaps(data)) return;
  data[0].effective = saved_[0];
  data[1].effective = saved_[1];
  SetCaps(data);
}

}  // namespace harness
