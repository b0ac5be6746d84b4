#include "production/ProofFiles.h"

#include "documents/DocumentRows.h"
#include "platform/Db.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QSaveFile>

namespace production {

namespace {

constexpr double kCmPerInch = 2.54;
// What an image that states no resolution of its own is taken to have.
constexpr double kDefaultImageDpi = 96.0;

// A company code as a folder name: letters, digits and '-' as they are, every other byte of its
// UTF-8 text as '_' and two hex digits. Nothing is dropped, so two codes never meet in one folder,
// and no code names a folder above or a device.
QString folderNameOf(const QString& company)
{
    QString out;
    for (const char c : company.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-')
            out += QLatin1Char(c);
        else
            out += QStringLiteral("_%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

double imageDpi(int dotsPerMeter)
{
    return dotsPerMeter > 0 ? dotsPerMeter * kCmPerInch / 100.0 : kDefaultImageDpi;
}

}  // namespace

QString proofFolder(const QString& company)
{
    return paths::crmFolder(QStringLiteral("Printuri")) + QLatin1Char('/') + folderNameOf(company.trimmed());
}

QString proofFileName(const OrderKey& key)
{
    return QStringLiteral("print_%1_%2.jpg").arg(key.number).arg(key.date.toString(QStringLiteral("dd.MM.yyyy")));
}

QString proofPath(const OrderKey& key)
{
    return proofFolder(key.company) + QLatin1Char('/') + proofFileName(key);
}

QString copyProof(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(source, in.errorString());
    const QString folder = QFileInfo(target).absolutePath();
    if (!paths::makeOwnerOnlyFolder(folder)) return QStringLiteral("Folderul %1 nu poate fi creat.").arg(folder);

    // Written beside the earlier proof and renamed over it only when whole: a failure half-way
    // leaves the earlier proof as it was, never half of the new one.
    QSaveFile out(target);
    const auto failed = [&] {
        return QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(target, out.errorString());
    };
    if (!out.open(QIODevice::WriteOnly)) return failed();
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return failed();
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(source, in.errorString());
        }
        if (n == 0) break;
        if (out.write(buffer, n) != n) {
            const QString why = failed();
            out.cancelWriting();
            return why;
        }
    }
    if (!out.commit()) return failed();
    return QString();
}

ProofImage readProof(const QString& path)
{
    QImageReader reader(path);
    // The proof keeps a .jpg name whatever it holds.
    reader.setDecideFormatFromContent(true);
    ProofImage out;
    out.image = reader.read();
    if (!out.image.isNull()) return out;
    out.errorCode = static_cast<int>(reader.error());
    out.error = reader.error() == QImageReader::FileNotFoundError
                    ? QStringLiteral("Fisierul %1 nu exista.").arg(path)
                    : QStringLiteral("Fisierul %1 nu se poate citi ca imagine.").arg(path);
    return out;
}

bool paintProof(QPaintDevice& device, const QImage& image, bool scaled)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double deviceX = device.logicalDpiX();
    const double deviceY = device.logicalDpiY();
    QSizeF size;
    if (scaled) {
        size = {kScaledProofCm / kCmPerInch * deviceX, kScaledProofCm / kCmPerInch * deviceY};
    } else {
        size = {image.width() / imageDpi(image.dotsPerMeterX()) * deviceX,
                image.height() / imageDpi(image.dotsPerMeterY()) * deviceY};
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    return painter.end();
}

report::Request orderSheetRequest(const OrderKey& key, bool onScreen)
{
    reports::FrontSheet sheet;
    sheet.kind = reports::FrontSheet::Kind::Production;
    sheet.company = key.company;
    sheet.year = key.year;
    sheet.date = key.date;
    sheet.number = key.number;
    sheet.to.output = onScreen ? report::Output::Preview : report::Output::Print;
    return sheet;
}

bool markPrinted(const OrderKey& key)
{
    db::Query mark(QStringLiteral("UPDATE Comenzi_supliment SET tiparit=? WHERE ") + documents::kKeyWhere);
    int at = 0;
    mark.bind(at++, QStringLiteral("D"));
    documents::bindKey(mark, at, key);
    return mark.run().rowsAffected() > 0;
}

}  // namespace production
