#pragma once
// What a report prints, page by page, before anything is painted: texts in rectangles, lines and
// frames, in twips from the page's top-left corner (1440 to the inch, 567 to the centimetre).
// Tests read it; one painter draws it on a preview, a printer or a PDF file.

#include <QPageLayout>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

namespace report {

struct Font {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

enum class Align { Left, Center, Right };

struct TextItem {
    QRect rect;  // twips
    QString text;
    Font font;
    Align align = Align::Left;
    bool wrap = false;  // broken at words into the lines its rectangle holds ("\n" between them,
                        // an ellipsis ending the last when more was left out); else one line,
                        // cut at its edge
    QString name;       // the layout control it comes from ("Label1", "Text3")
    QString section;    // the section it was printed in ("Section4")
};

struct LineItem {
    QPoint from;  // twips
    QPoint to;
    int width = 15;
};

struct RectItem {
    QRect rect;  // twips
    int width = 15;
};

struct Page {
    std::vector<TextItem> texts;
    std::vector<LineItem> lines;
    std::vector<RectItem> rects;

    // The texts of a control on this page, in the order printed.
    std::vector<const TextItem*> named(const QString& name) const;
    // The first text of the control, or nullptr.
    const TextItem* first(const QString& name) const;
};

// What a report is, besides its pages.
struct DocumentInfo {
    QString caption;  // the preview window's caption
    // Where "Salvare PDF" proposes to write it: the name (without ".pdf") and the folder; either
    // may be empty, the caption then naming the file and the file dialog choosing the folder.
    QString fileName;
    QString folder;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSize pageSize;  // twips, A4 in the orientation
};

// Every page in memory: what tests read, and short documents.
struct Document : DocumentInfo {
    std::vector<Page> pages;

    // Every text of a control, page after page.
    std::vector<const TextItem*> named(const QString& name) const;
    // The texts of a control as printed, page after page.
    QStringList textsOf(const QString& name) const;
};

// The pages of a report as the preview, the printer and the PDF writer read them: laid out a few
// at a time as they are asked for, so that the first page shows before the last is known, and
// given one at a time, so that no reader holds them all.
class Pages {
public:
    virtual ~Pages() = default;
    virtual const DocumentInfo& info() const = 0;
    // Lays out pages until `count` are laid out or the report ends. Throws db::DbError when its
    // rows cannot be read (the pages laid out before stay readable).
    virtual void layOutUntil(int count) = 0;
    // Whether the report's last page is laid out.
    virtual bool finished() const = 0;
    // The pages laid out so far.
    virtual int count() const = 0;
    // A page laid out (0 <= index < count()), "%p" filled; "%P" filled once finished(), left
    // empty before.
    virtual Page page(int index) const = 0;
};

// A document held whole, as Pages (finished from the start).
class HeldPages : public Pages {
public:
    explicit HeldPages(Document document) : document_(std::move(document)) {}
    const DocumentInfo& info() const override { return document_; }
    void layOutUntil(int) override {}
    bool finished() const override { return true; }
    int count() const override { return int(document_.pages.size()); }
    Page page(int index) const override { return document_.pages.at(size_t(index)); }
    const Document& document() const { return document_; }

private:
    Document document_;
};

// A4 in twips: 210 x 297 mm.
inline constexpr int kA4Width = 11906;
inline constexpr int kA4Height = 16838;

}  // namespace report
