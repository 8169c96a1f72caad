#pragma once

#include "catalogue/BookSession.h"
#include "catalogue/CatalogueFrame.h"
#include "platform/AppContext.h"

#include <QWidget>

#include <memory>

class QTabWidget;

namespace zentar::catalogue::book {

struct BookShared;
class RecordTabBase;
class CopiesTabBase;

// A cataloguing window of two tabs, the record and its copies (sound recordings, theses): the
// shared frame, the record key in the header, the copies loaded when their tab shows and closed
// when the record tab shows again, and the unsaved-changes question of both tabs at closing.
class RecordCopiesWindow : public QWidget {
    Q_OBJECT
public:
    ~RecordCopiesWindow() override;

    // The key of the record shown (0 for none or a new, unsaved one).
    int currentRecordId() const;
    QTabWidget* tabs() const { return frame_.tabs; }
    const CatalogueFrame& frame() const { return frame_; }

    static constexpr int kWheelStep = 10;

protected:
    RecordCopiesWindow(
        platform::AppContext& context, const Mode& mode, const QString& librarianCaption, QWidget* parent);
    BookShared& shared() { return *shared_; }
    // Adds the two tabs (the derived window's constructor calls it once) and starts on an empty
    // new record.
    void setTabs(
        RecordTabBase* record, const QString& recordCaption, CopiesTabBase* copies, const QString& copiesCaption);
    void closeEvent(QCloseEvent* event) override;

private:
    void tabChanged(int index);

    std::unique_ptr<BookShared> shared_;
    CatalogueFrame frame_;
    RecordTabBase* record_ = nullptr;
    CopiesTabBase* copies_ = nullptr;
};

// Opens a new window W (a RecordCopiesWindow with a static mode()) as a maximised child window
// and makes its document type the login state's current one.
template <typename W> W* openRecordCopiesWindow(platform::AppContext& context)
{
    context.login.setDocumentType(W::mode().docType);
    auto* window = new W(context);
    showMaximisedChild(context, window);
    return window;
}

} // namespace zentar::catalogue::book
