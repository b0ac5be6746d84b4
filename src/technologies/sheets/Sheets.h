#pragma once
// The technology sheets the registers can open, registered with them by their codes.

namespace technologies {

void registerSheets();

}  // namespace technologies
