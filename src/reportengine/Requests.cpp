#include "reportengine/Requests.h"

namespace report {

namespace {

Handler& handler()
{
    static Handler h;
    return h;
}

struct CodeOf {
    QString operator()(const ClientList&) const { return QStringLiteral("1"); }
    QString operator()(const ContactHistory&) const { return QStringLiteral("2"); }
    QString operator()(const AgentActivity&) const { return QStringLiteral("3"); }
    QString operator()(const FrontSheet& r) const
    {
        switch (r.kind) {
        case FrontSheet::Kind::Order: return QStringLiteral("C");
        case FrontSheet::Kind::Production: return QStringLiteral("CP");
        case FrontSheet::Kind::Offer: return QStringLiteral("O");
        }
        return {};
    }
    QString operator()(const ClientDocuments& r) const
    {
        switch (r.kind) {
        case ClientDocuments::Kind::Orders: return QStringLiteral("CC");
        case ClientDocuments::Kind::OrdersOfTechnology: return QStringLiteral("CT");
        case ClientDocuments::Kind::Offers: return QStringLiteral("OC");
        case ClientDocuments::Kind::OffersOfTechnology: return QStringLiteral("OT");
        }
        return {};
    }
};

}  // namespace

QString codeOf(const Request& request)
{
    return std::visit(CodeOf{}, request);
}

Result send(const Request& request, QWidget* parent)
{
    if (!handler()) return {Outcome::Failed, QStringLiteral("Rapoartele nu sunt disponibile.")};
    return handler()(request, parent);
}

Handler setHandler(Handler h)
{
    Handler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

}  // namespace report
