#pragma once
// The windows the main window and the module windows open by name (launchers), registered once
// before the main window loads: by the program at start-up and by tests that walk the program.

namespace kavro {

void registerWindows();

}  // namespace kavro
