/*
 * Hands documents::sheets the sheet of each core technology whose registration carries one.
 */
#include "technologies/sheets/Sheets.h"

#include "core/Technologies.h"
#include "technologies/registry/Registry.h"

namespace technologies {

void registerSheets()
{
    // The static makes registerBuiltIn run once, before the first lookup, however often this is
    // called.
    static const bool builtIn = (registerBuiltIn(), true);
    Q_UNUSED(builtIn);
    for (const core::Technology& t : core::technologies())
        if (const Registration* r = registered(t.code); r && r->sheet) documents::sheets::set(t.code, r->sheet);
}

}  // namespace technologies
