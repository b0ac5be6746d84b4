#include "technologies/sheets/Sheets.h"

#include "technologies/sheets/DigitalSheet.h"
#include "technologies/sheets/OffsetSheet.h"

namespace technologies {

void registerSheets()
{
    documents::sheets::set(QStringLiteral("TIP"), &offsetSheet);
    documents::sheets::set(QStringLiteral("TIPd"), &digitalSheet);
}

}  // namespace technologies
