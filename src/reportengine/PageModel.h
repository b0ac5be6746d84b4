#pragma once
// What a report prints, page by page, before anything is painted: texts in rectangles, lines and
// frames, in twips from the page's top-left corner (1440 to the inch, 567 to the centimetre).
// Tests read it; one painter draws it on a preview, a printer or a PDF file.

#include <QPageLayout>
#include <QRect>
#include <QString>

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

struct Document {
    QString caption;  // the preview window's caption
    // Where "Salvare PDF" proposes to write it: the name (without ".pdf") and the folder; either
    // may be empty, the caption then naming the file and the file dialog choosing the folder.
    QString fileName;
    QString folder;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSize pageSize;  // twips, A4 in the orientation
    std::vector<Page> pages;

    // Every text of a control, page after page.
    std::vector<const TextItem*> named(const QString& name) const;
    // The texts of a control as printed, page after page.
    QStringList textsOf(const QString& name) const;
};

// A4 in twips: 210 x 297 mm.
inline constexpr int kA4Width = 11906;
inline constexpr int kA4Height = 16838;

}  // namespace report
