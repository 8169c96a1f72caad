#pragma once

#include "db/RowSet.h"
#include "platform/Buttons.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QWidget>

#include <functional>

namespace zentar::platform {

// The four arrows of a form's navigator (first, previous, next, last row of a row set), enabled
// where they can move. Moving drops a row being appended and not yet typed into; `canLeave`
// (when set) is asked first and may refuse, e.g. to keep unsaved changes.
//
//   auto* nav = new RecordNavigator(copies, "copy", this);   // btnCopyFirst ... btnCopyLast
//   nav->canLeave = [this] { return askAboutChanges(); };
class RecordNavigator : public QWidget {
public:
    RecordNavigator(db::RowSet& rows, const QString& namePrefix, QWidget* parent)
        : QWidget(parent)
        , rows_(rows)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        const struct {
            const char* name;
            const char* hint;
            QStyle::StandardPixmap icon;
            int target;
        } arrows[] = { { "First", "Első", QStyle::SP_MediaSkipBackward, First },
            { "Previous", "Előző", QStyle::SP_MediaSeekBackward, Previous },
            { "Next", "Következő", QStyle::SP_MediaSeekForward, Next },
            { "Last", "Utolsó", QStyle::SP_MediaSkipForward, Last } };
        const QString prefix = namePrefix.isEmpty() ? QString() : namePrefix.left(1).toUpper() + namePrefix.mid(1);
        for (const auto& a : arrows) {
            auto* button = makeButton(
                QString(), QStringLiteral("btn") + prefix + QLatin1String(a.name), this, QString::fromUtf8(a.hint));
            button->setIcon(style()->standardIcon(a.icon));
            layout->addWidget(button);
            buttons_[a.target] = button;
            const int target = a.target;
            connect(button, &QPushButton::clicked, this, [this, target] { move(target); });
        }
        connect(&rows_, &db::RowSet::currentChanged, this, &RecordNavigator::update);
        connect(&rows_, &db::RowSet::stateChanged, this, &RecordNavigator::update);
        connect(&rows_, &db::RowSet::reloaded, this, &RecordNavigator::update);
        update();
    }

    std::function<bool()> canLeave;

    void update()
    {
        const bool inserting = rows_.state() == db::RowSet::State::Insert;
        const int at = inserting ? rows_.count() : rows_.currentIndex();
        buttons_[First]->setEnabled(!rows_.isEmpty() && at > 0);
        buttons_[Previous]->setEnabled(!rows_.isEmpty() && at > 0);
        buttons_[Next]->setEnabled(!inserting && at >= 0 && at + 1 < rows_.count());
        buttons_[Last]->setEnabled(!rows_.isEmpty() && (inserting || at + 1 < rows_.count()));
    }

    // Moves to the first (0), previous (1), next (2) or last (3) row; false when nothing moved.
    bool move(int target)
    {
        if (rows_.isEmpty() || (canLeave && !canLeave()))
            return false;
        const bool inserting = rows_.state() == db::RowSet::State::Insert;
        const int at = inserting ? rows_.count() : rows_.currentIndex();
        int to = at;
        switch (target) {
        case First:
            to = 0;
            break;
        case Previous:
            to = at - 1;
            break;
        case Next:
            to = at + 1;
            break;
        case Last:
            to = rows_.count() - 1;
            break;
        }
        if (to < 0 || to >= rows_.count() || (to == at && !inserting))
            return false;
        if (rows_.isEditing())
            rows_.cancel();
        rows_.setCurrentIndex(to);
        update();
        return true;
    }

    enum { First, Previous, Next, Last };

private:
    db::RowSet& rows_;
    QPushButton* buttons_[4] = {};
};

} // namespace zentar::platform
