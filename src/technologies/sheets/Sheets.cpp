#include "technologies/sheets/Sheets.h"

#include "technologies/sheets/BrokeringSheet.h"
#include "technologies/sheets/CarouselSheet.h"
#include "technologies/sheets/DigitalSheet.h"
#include "technologies/sheets/MiscSheet.h"
#include "technologies/sheets/CuttingSheet.h"
#include "technologies/sheets/DecalSheet.h"
#include "technologies/sheets/ObjectSheet.h"
#include "technologies/sheets/OffsetSheet.h"
#include "technologies/sheets/PadPrintSheet.h"
#include "technologies/sheets/ResinSheet.h"
#include "technologies/sheets/ScreenSheet.h"
#include "technologies/sheets/ThermoSheet.h"

namespace technologies {

void registerSheets()
{
    documents::sheets::set(QStringLiteral("TIP"), &offsetSheet);
    documents::sheets::set(QStringLiteral("TIPd"), &digitalSheet);
    documents::sheets::set(QStringLiteral("TAI"), &cuttingSheet);
    documents::sheets::set(QStringLiteral("TAM"), &padPrintSheet);
    documents::sheets::set(QStringLiteral("SERm"), &screenSheet);
    documents::sheets::set(QStringLiteral("SERc"), &carouselSheet);
    documents::sheets::set(QStringLiteral("INT"), &brokeringSheet);
    documents::sheets::set(QStringLiteral("DEC"), &decalSheet);
    documents::sheets::set(QStringLiteral("DIV"), &miscSheet);
    documents::sheets::set(QStringLiteral("RAS"), &resinSheet);
    documents::sheets::set(QStringLiteral("TER"), &thermoSheet);
    documents::sheets::set(QStringLiteral("OBI"), &objectSheet);
}

}  // namespace technologies
