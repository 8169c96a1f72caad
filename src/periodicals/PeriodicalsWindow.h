#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLineEdit;
class QMdiSubWindow;
class QScrollArea;
class QTabWidget;

namespace zentar::platform {
class AppContext;
class FunctionKeyInput;
} // namespace zentar::platform

namespace zentar::periodicals {

struct Shared;
class TitleTab;
class SubscriptionsTab;
class ArticlesTab;
class CardexSheetTab;
class CardexTab;
class InvoicesTab;
class ListsTab;

// "Periodika (újság, folyóirat)": periodical titles, their subscriptions, received issues,
// invoices, lists and articles on eight tabs.
class PeriodicalsWindow : public QWidget {
    Q_OBJECT
public:
    // The tabs in their order.
    enum Tab { Bibliography, Subscriptions, CardexSheet, Cardex, Invoices, Lists, Articles, Microfilm };

    explicit PeriodicalsWindow(platform::AppContext& context, QWidget* parent = nullptr);
    ~PeriodicalsWindow() override;

    static QString caption() { return QStringLiteral("Periodika (újság, folyóirat)"); }

    QTabWidget* tabs() const { return tabs_; }
    TitleTab* titleTab() const { return titleTab_; }
    SubscriptionsTab* subscriptionsTab() const { return subscriptionsTab_; }
    ArticlesTab* articlesTab() const { return articlesTab_; }
    CardexSheetTab* cardexSheetTab() const { return cardexSheetTab_; }
    CardexTab* cardexTab() const { return cardexTab_; }
    InvoicesTab* invoicesTab() const { return invoicesTab_; }
    ListsTab* listsTab() const { return listsTab_; }
    QScrollArea* scrollArea() const { return scroll_; }
    platform::FunctionKeyInput* functionKeys() const { return functionKeys_; }
    // The key of the title shown (0 for none or a new one).
    int currentTitleId() const;

    // What the window does when another working window takes the focus: back to "Bibliográfia",
    // unless the tab shown holds unsaved changes.
    void focusLost();

signals:
    // The tab `tab` was entered from `previous`.
    void tabEntered(int tab, int previous);

protected:
    void showEvent(QShowEvent* event) override;
    // Closing (close box, "Kilépés", logout) asks about every tab's unsaved changes first.
    void closeEvent(QCloseEvent* event) override;

private:
    void tabChanged(int index);
    // Typed changes on `tab` asked about before they would be thrown away.
    bool settleChanges(int tab);
    bool hasChanges(int tab);
    void showKey();
    void scrollToTop();

    std::unique_ptr<Shared> shared_;
    QTabWidget* tabs_;
    QScrollArea* scroll_;
    QLineEdit* key_;
    TitleTab* titleTab_;
    SubscriptionsTab* subscriptionsTab_;
    ArticlesTab* articlesTab_;
    CardexSheetTab* cardexSheetTab_;
    CardexTab* cardexTab_;
    InvoicesTab* invoicesTab_;
    ListsTab* listsTab_;
    platform::FunctionKeyInput* functionKeys_;
    QPointer<QMdiSubWindow> frame_;
    int currentTab_ = Bibliography;
};

// Opens a new periodicals screen as a maximised child window.
PeriodicalsWindow* openPeriodicalsWindow(platform::AppContext& context);

} // namespace zentar::periodicals
