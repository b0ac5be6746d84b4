#pragma once
// The technology sheets the registers can open, registered with them by their codes: the
// technologies built into the program, and any a test registered before.

namespace technologies {

void registerSheets();

}  // namespace technologies
