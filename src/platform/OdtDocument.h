#pragma once
// OpenDocument text files: the offer document is the user's own template with the offer's lines
// written in after its first colon. The template is a file the user edits in a word processor, so
// everything in it except the body text is copied as it is.

#include <QString>
#include <QStringList>

namespace odt {

struct FillResult {
    bool ok = false;           // the document was written
    bool colonFound = false;   // the lines went in after a colon; without one none went in
    QString error;             // why nothing was written; empty when ok
};

// Writes a copy of the template to `outPath` (replacing a file of that name) with a line break
// inserted two characters past the first ":" of the document's body text, followed by `lines`,
// each ended by a line break, in the colon's paragraph. When the body text has no ":", the one
// line break goes in two characters after the start of the text and no line is written. The
// template is never written, and on failure nothing is left at `outPath`'s name that was not there.
FillResult fillAfterFirstColon(const QString& templatePath, const QString& outPath, const QStringList& lines);

// The paragraphs of the body text as a word processor shows them: line breaks as '\n', tabs as
// '\t', text boxes, notes and comments left out. Empty with `error` set when the file cannot be read.
QStringList paragraphs(const QString& odtPath, QString* error = nullptr);

// Writes a plain OpenDocument text with these paragraphs ('\n' in one is a line break), replacing
// a file of that name.
bool writePlain(const QString& path, const QStringList& paragraphs, QString* error = nullptr);

// The offer template that a new installation starts with, in CRM/Oferte.
inline constexpr char kOfferTemplateName[] = "Model_Oferta.odt";
QStringList defaultOfferTemplateText();

enum class TemplateState { Made, Kept, Failed };
// Writes the default offer template into `folder` when it has none. A template that is there is
// the user's and is left as it is.
TemplateState ensureOfferTemplate(const QString& folder, QString* error = nullptr);

}  // namespace odt
