#pragma once
// The backup and restore commands of the main window's menu.

class QWidget;

namespace Module1 {

// mode 0 backs the database up, 1 restores it; asks first, shows progress, then any failure.
void Salvare_restaurare(int mode, QWidget* parent = nullptr);

}  // namespace Module1
