#include "reports/Run.h"

namespace reports {

Prepared prepare(const report::FrontSheet&, const RunContext&)
{
    return {{}, {}, QStringLiteral("Raportul nu este disponibil inca.")};
}

}  // namespace reports
