/*
 * Declares the thesis window. mode() supplies its RecordCopiesWindow settings. The two tab
 * pointers are set in the constructor and returned by the accessors.
 */
#pragma once

#include "catalogue/RecordCopiesWindow.h"

namespace zentar::catalogue::book {

class ThesisRecordTab;
class ThesisCopiesTab;

// "Szakdolgozat, disszertáció": theses and dissertations with their copies.
class ThesisWindow : public RecordCopiesWindow {
    Q_OBJECT
public:
    explicit ThesisWindow(platform::AppContext& context, QWidget* parent = nullptr);

    ThesisRecordTab* recordTab() const { return recordTab_; }
    ThesisCopiesTab* copiesTab() const { return copiesTab_; }

    static Mode mode();

private:
    ThesisRecordTab* recordTab_;
    ThesisCopiesTab* copiesTab_;
};

} // namespace zentar::catalogue::book
