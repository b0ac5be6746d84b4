/*
 * Shows the program's update notes in a list, with the level stored in the database beneath them.
 * The constructor builds the widgets and ends with Form_Load, which gets the lines from readNotes
 * and then asks the database for its level. The two halves are independent: a missing notes file
 * or a database error is reported in a message, and the other half still appears.
 */
#include "schema/frmActCRM.h"

#include "core/Dates.h"
#include "platform/Db.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "schema/Upgrade.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace {
const QString kNotesFile = QStringLiteral("Actualizari_Kavro.txt");
}

frmActCRM::frmActCRM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmActCRM"));
    setWindowTitle(QStringLiteral("Kavro") + QString(15, ' ') +
                   QStringLiteral("Actualizari periodice ale sistemului informatic Kavro"));
    LV1 = new QListWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setFont(QFont(QStringLiteral("Arial")));
    LV1->setAccessibleName(QStringLiteral("Actualizari periodice"));
    LblAct = new QLabel(this);
    LblAct->setObjectName(QStringLiteral("LblAct"));
    auto* Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    connect(Ok, &QPushButton::clicked, this, &frmActCRM::Ok_Click);

    auto* foot = new QHBoxLayout;
    foot->addWidget(LblAct, 1);
    foot->addWidget(Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LV1, 1);
    layout->addLayout(foot);
    resize(720, 460);
    // Runs last because it fills LV1 and LblAct, which must exist by then.
    Form_Load();
}

QStringList frmActCRM::readNotes(const QString& path, bool* found)
{
    QFile f(path);
    if (found) *found = f.open(QIODevice::ReadOnly);
    if (!f.isOpen()) return {};
    const QByteArray bytes = f.readAll();
    // Written in UTF-8 today; older copies of the file are in the Windows code page.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError() has to be read after it.
    // Byte E3 followed by a plain letter, for instance, is not valid UTF-8 and sends the whole
    // file to the fallback.
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1250");
        text = ansi.isValid() ? QString(ansi(bytes)) : QString::fromLatin1(bytes);
    }
    QStringList lines = text.split('\n');
    // A closing newline leaves an empty last element, which is dropped here; blank lines inside
    // the text are kept.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QStringList notes;
    for (QString line : lines) {
        // The file is opened without text translation, so a CRLF line still ends in a carriage
        // return, which would keep the end marker from matching.
        if (line.endsWith('\r')) line.chop(1);
        if (line == QLatin1String("Sfarsit fisier")) break;
        notes << line;
    }
    return notes;
}

void frmActCRM::Form_Load()
{
    LV1->clear();
    bool found = false;
    const QString path = paths::programFolder() + '/' + kNotesFile;
    const QStringList notes = readNotes(path, &found);
    int n = 1;
    for (const QString& line : notes) {
        auto* item = new QListWidgetItem(line, LV1);
        item->setData(Qt::UserRole, QStringLiteral("L%1").arg(n++));
    }
    if (!found)
        ui::message(QStringLiteral("Fisierul cu actualizari nu a fost gasit: ") + path,
                    ui::Icon::Exclamation);

    try {
        const schema::StoredLevel stored = schema::storedLevel(db::connection());
        if (stored.known)
            LblAct->setText(QStringLiteral("Ultima dvs. actualizare: ") +
                            schema::levelText(stored.level) + QStringLiteral(" / ") +
                            core::dateToText(stored.date));
    } catch (const db::DbError& e) {
        ui::errorBox(e.code(), e.text());
    }
}
