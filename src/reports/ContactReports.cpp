#include "reports/Run.h"

namespace reports {

Prepared prepare(const report::ContactHistory&, const RunContext&)
{
    return {{}, {}, QStringLiteral("Raportul nu este disponibil inca.")};
}

Prepared prepare(const report::AgentActivity&, const RunContext&)
{
    return {{}, {}, QStringLiteral("Raportul nu este disponibil inca.")};
}

}  // namespace reports
