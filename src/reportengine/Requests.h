#pragma once
// What a window asks of the reports: one typed request per report, sent by one call that says how
// it ended. The engine knows no request of its own: each report keeps its request type beside its
// definition (a plain struct with its code() and its destination `to`), and registers a runner
// for that type at start-up. The caller puts in the company, year, party, agent or document it
// shows; no report reads the session's working company, year, client or agent.

#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class QWidget;

namespace report {

enum class Output {
    Preview,  // the modal preview (which can print or save a PDF too)
    Print,    // the printer of the report's orientation, through the print dialog when the user's
              // settings ask for it
    Pdf,      // the PDF file named in the request
};

struct Destination {
    Output output = Output::Preview;
    QString pdfPath;  // Output::Pdf
};

enum class Outcome {
    Printed,
    Previewed,
    Saved,      // written as PDF
    Cancelled,  // the print dialog was cancelled: nothing printed
    Refused,    // the request lacks what the report needs; its message (if any) was shown
    Failed,     // an error, shown in the common error box; nothing left behind
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString message;  // what the refusal said, or the error's text
};

class Request;

// A report's request type: its report code, as the settings and the printers know it ("1", "C",
// "LE", ...), and where the report goes.
template <class R>
concept RequestType = !std::is_same_v<std::remove_cvref_t<R>, Request> && std::copy_constructible<R> &&
                      requires(const R& r) {
                          { r.code() } -> std::convertible_to<QString>;
                          { r.to } -> std::convertible_to<Destination>;
                      };

// Any report's request, held by value: a copy of the typed request it was made from. Empty when
// default made (no report takes it).
class Request {
public:
    Request() = default;
    template <RequestType R>
    Request(R request) : self_(std::make_shared<const Model<R>>(std::move(request)))
    {
    }

    bool empty() const { return !self_; }
    // The request's own type; typeid(void) when empty.
    std::type_index type() const { return self_ ? self_->type() : std::type_index(typeid(void)); }
    QString code() const { return self_ ? self_->code() : QString(); }
    Destination destination() const { return self_ ? self_->destination() : Destination{}; }
    // The same request sent elsewhere.
    Request to(const Destination& destination) const
    {
        Request r;
        if (self_) r.self_ = self_->to(destination);
        return r;
    }

    template <class R>
    bool is() const
    {
        return get_if<R>() != nullptr;
    }
    // The typed request, or nullptr when it is another report's.
    template <class R>
    const R* get_if() const
    {
        if (!self_ || self_->type() != std::type_index(typeid(R))) return nullptr;
        return &static_cast<const Model<R>&>(*self_).request;
    }
    // The typed request; throws std::bad_cast when it is another report's.
    template <class R>
    const R& as() const
    {
        if (const R* r = get_if<R>()) return *r;
        throw std::bad_cast();
    }

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual std::type_index type() const = 0;
        virtual QString code() const = 0;
        virtual Destination destination() const = 0;
        virtual std::shared_ptr<const Concept> to(const Destination& destination) const = 0;
    };
    template <class R>
    struct Model final : Concept {
        explicit Model(R r) : request(std::move(r)) {}
        std::type_index type() const override { return typeid(R); }
        QString code() const override { return request.code(); }
        Destination destination() const override { return request.to; }
        std::shared_ptr<const Concept> to(const Destination& destination) const override
        {
            R copy = request;
            copy.to = destination;
            return std::make_shared<const Model<R>>(std::move(copy));
        }
        R request;
    };
    std::shared_ptr<const Concept> self_;
};

// What runs the requests of one type: the report's definition, registered at start-up.
using Runner = std::function<Result(const Request&, QWidget* parent)>;
// Sets the runner of the requests of `type` (replacing any earlier one); an empty runner removes it.
void setRunner(std::type_index type, Runner runner);

// The text a request no report runs fails with.
QString noReportText();

// Runs the request: through the test handler when one is set, else through the runner of its
// type. A request of a type nobody registered (or an empty one) prints nothing and fails with
// noReportText(); no message is shown.
Result send(const Request& request, QWidget* parent = nullptr);

// A test's stand-in for the reports: while set it sees every request sent, and nothing runs.
using Handler = std::function<Result(const Request&, QWidget* parent)>;
// Sets the handler (nullptr: none, the runners run). Returns the previous one, so a test can put
// it back.
Handler setHandler(Handler handler);

}  // namespace report
