/*
 * Sends the arrival notice over SMTP with the logged-in department's mail settings, and reports
 * each failure as a std::runtime_error carrying the text of the step that failed.
 */
#include "ill/ArrivalMail.h"

#include "circulation/Reminders.h"
#include "platform/AppContext.h"
#include "platform/Smtp.h"

#include <stdexcept>

namespace zentar::ill {

bool sendArrivalNotice(platform::AppContext& context, const ArrivalNotice& notice)
{
    // The department's server and sender, as the reminder letters use them.
    QString problem;
    const auto settings = circulation::reminders::mailSettings(context.db, context.login.department(), &problem);
    if (!settings)
        throw std::runtime_error(problem.toStdString());
    platform::smtp::Client client({ settings->url, settings->user, settings->password });
    QString error;
    // Because of the short-circuit, send runs only after connect has succeeded; both write into
    // the same error string, so the thrown text belongs to the failing step.
    if (!client.connect(&error)
        || !client.send({ settings->sender, settings->senderName, notice.to, {}, notice.subject, notice.body }, &error))
        throw std::runtime_error(error.toStdString());
    client.disconnect();
    return true;
}

} // namespace zentar::ill
