/*
 * Scripts a log-in ahead of time, finding the dialog's widgets by object name.
 */
#pragma once
// Answers the next log-in dialog: types the credentials and presses OK.

#include "ScriptedPrompter.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace testsupport {

inline void queueLogin(ScriptedPrompter& p, const QString& server, const QString& user,
                       const QString& password)
{
    // Copies the strings, as the handler runs after this function has returned.
    p.modalHandlers.push_back([=](QDialog& d) {
        d.findChild<QLineEdit*>("txtServerName")->setText(server);
        d.findChild<QLineEdit*>("txtUserName")->setText(user);
        d.findChild<QLineEdit*>("txtPassword")->setText(password);
        QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        // The click is handled before mouseClick returns, so this is the result OK left.
        return d.result();
    });
}

}  // namespace testsupport
