#include "technologies/sheets/Sheets.h"

#include "technologies/sheets/OffsetSheet.h"

namespace technologies {

void registerSheets()
{
    documents::sheets::set(QStringLiteral("TIP"), &offsetSheet);
}

}  // namespace technologies
