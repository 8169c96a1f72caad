#pragma once

#include <QString>

class QLineEdit;
class QScrollArea;
class QTabWidget;
class QWidget;

namespace zentar::platform {
class AppContext;
class FunctionKeyInput;
class WheelScroll;
} // namespace zentar::platform

namespace zentar::catalogue {

// What every cataloguing window is made of: a header with the record key ("Sorszám:") and the
// librarian, the tabs below it, all in a scroll area filling the window; F2..F12 append the
// function-key texts in every field, and the wheel scrolls the window by `wheelStep` units
// (installInput, once the tabs hold their pages).
struct CatalogueFrame {
    QWidget* content = nullptr;
    QLineEdit* key = nullptr;
    QTabWidget* tabs = nullptr;
    QScrollArea* scroll = nullptr;
    platform::FunctionKeyInput* functionKeys = nullptr;
    platform::WheelScroll* wheel = nullptr;

    // Builds the frame into `window`; `librarianCaption` labels the librarian's name.
    static CatalogueFrame build(
        QWidget* window, platform::AppContext& context, const QString& librarianCaption, int wheelStep);
    // Puts the function keys and the wheel on every field of the content: call it once the tabs
    // are built.
    void installInput() const;
    // Shows `id` in the key field (nothing for 0, a new record).
    void showKey(int id) const;
    void scrollToTop() const;
};

// Shows `window` as a maximised child window of the main window.
void showMaximisedChild(platform::AppContext& context, QWidget* window);

} // namespace zentar::catalogue
