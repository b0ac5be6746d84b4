#pragma once
// OpenDocument text files: the offer document is the user's own template with the offer's lines
// written in after its first colon, and the fields of the company that sends it written in where
// the template names them. The template is a file the user edits in a word processor, so
// everything in it but the body text and the fields is copied as it is.

#include <QMap>
#include <QString>
#include <QStringList>

namespace odt {

struct FillResult {
    bool ok = false;           // the document was written
    bool colonFound = false;   // the lines went in after a colon; without one none went in
    QString error;             // why nothing was written; empty when ok
};

// Values by field name. A template names a field as "{{name}}" ("{{societate.cui}}") anywhere in
// its text: the body, the page headers and footers, tables and text boxes; the name must not be
// split by a change of formatting inside it.
using Fields = QMap<QString, QString>;

// Writes a copy of the template to `outPath` (replacing a file of that name) with a line break
// inserted two characters past the first ":" of the document's body text, followed by `lines`,
// each ended by a line break, in the colon's paragraph. When the body text has no ":", the one
// line break goes in two characters after the start of the text and no line is written. The
// template is never written, and on failure nothing is left at `outPath`'s name that was not there.
// The colon is the template's own: the lines and the fields' values never move it, and a field
// named in the lines is written as typed. Each field of `fields` in the template is written as
// its value; a paragraph whose fields are all empty is left out (its captions with them), unless
// it takes the lines. A name that `fields` lacks stays as it is.
FillResult fillAfterFirstColon(const QString& templatePath, const QString& outPath, const QStringList& lines,
                               const Fields& fields = {});

// The paragraphs of the body text as a word processor shows them: line breaks as '\n', tabs as
// '\t', text boxes, notes and comments left out. Empty with `error` set when the file cannot be read.
QStringList paragraphs(const QString& odtPath, QString* error = nullptr);

// Writes a plain OpenDocument text with these paragraphs ('\n' in one is a line break), replacing
// a file of that name.
bool writePlain(const QString& path, const QStringList& paragraphs, QString* error = nullptr);

// The offer template that a new installation starts with, in CRM/Oferte: an A4 letter with the
// company's data as its letterhead (page header), the title, the offer's lines in a framed block,
// and the company's name under the closing.
inline constexpr char kOfferTemplateName[] = "Model_Oferta.odt";
// Its body text, the fields unfilled.
QStringList defaultOfferTemplateText();
// The fields of the company it names ("societate.denumire", "societate.cui", ...).
QStringList offerTemplateFields();

enum class TemplateState { Made, Kept, Failed };
// Writes the default offer template into `folder` when it has none. A template that is there is
// the user's and is left as it is.
TemplateState ensureOfferTemplate(const QString& folder, QString* error = nullptr);
// The same with a copy of the template `from` (one a shop may have edited) in place of the default.
TemplateState copyOfferTemplate(const QString& from, const QString& folder, QString* error = nullptr);

}  // namespace odt
