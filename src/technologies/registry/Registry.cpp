/*
 * Keeps the registrations in one map by code and builds price-table editors from them. Enrolling
 * must come before lookup, since an unknown code yields nullptr.
 */
#include "technologies/registry/Registry.h"

#include "core/Technologies.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/MaterialEditor.h"

#include <map>

namespace technologies {

namespace {

// Ordered, and an entry stays where it is while others are added.
std::map<QString, Registration>& all()
{
    static std::map<QString, Registration> registrations;
    return registrations;
}

}  // namespace

void enrol(Registration r)
{
    Q_ASSERT(core::technologyCoded(r.code));
    // Copied first, because the key must not refer into r while r is being moved.
    const QString code = r.code;
    all().insert_or_assign(code, std::move(r));
}

const Registration* registered(const QString& code)
{
    const auto it = all().find(code);
    return it == all().end() ? nullptr : &it->second;
}

std::unique_ptr<QDialog> editorWindow(const QString& code, EditorKind kind, const editors::Scope& scope,
                                      QWidget* parent)
{
    const Registration* r = registered(code);
    if (!r) return nullptr;
    if (kind == EditorKind::Labour) {
        // A technology's own window wins over a configured editor and is returned as it comes, so
        // its maker must run Form_Load itself, as Object.cpp does.
        if (r->labourWindow) return r->labourWindow(scope, parent);
        if (!r->labour) return nullptr;
        auto w = std::make_unique<editors::LabourEditor>(r->labour(), scope, parent);
        w->Form_Load();
        return w;
    }
    if (!r->materials) return nullptr;
    auto w = std::make_unique<editors::MaterialEditor>(r->materials(), scope, parent);
    w->Form_Load();
    return w;
}

}  // namespace technologies
