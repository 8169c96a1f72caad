/*
 * Implements a two-button choice that can also show no choice. The buttons share a non-exclusive
 * group, and load provides the exclusivity by setting both buttons from one value. Clicks go
 * through choose, which loads the value and emits chosen. load alone never emits chosen, which
 * tells programmatic display apart from a user's choice.
 */
#include "circulation/ChoiceGroup.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace zentar::circulation {

ChoiceGroup::ChoiceGroup(const QString& column, const QString& caption, const QString& firstValue,
    const QString& firstText, const QString& secondValue, const QString& secondText, QWidget* parent)
    : QGroupBox(caption, parent)
    , firstValue_(firstValue)
    , secondValue_(secondValue)
{
    setObjectName(column);
    first_ = new QRadioButton(firstText, this);
    first_->setObjectName(column + QLatin1Char('_') + firstValue);
    second_ = new QRadioButton(secondText, this);
    second_->setObjectName(column + QLatin1Char('_') + secondValue);
    // Exclusive by hand, so that both can be cleared.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    group->addButton(first_);
    group->addButton(second_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(first_);
    layout->addWidget(second_);
    layout->addStretch();
    // Whatever the click did to the button, choose resets both buttons from the value. A clicked
    // button therefore ends up checked and the other unchecked.
    connect(first_, &QRadioButton::clicked, this, [this] { choose(firstValue_); });
    connect(second_, &QRadioButton::clicked, this, [this] { choose(secondValue_); });
}

ChoiceGroup* ChoiceGroup::yesNo(const QString& column, const QString& caption, QWidget* parent)
{
    return new ChoiceGroup(column, caption, QStringLiteral("i"), QStringLiteral("Igen"), QStringLiteral("n"),
        QStringLiteral("Nem"), parent);
}

QString ChoiceGroup::value() const
{
    if (first_->isChecked())
        return firstValue_;
    if (second_->isChecked())
        return secondValue_;
    return {};
}

QVariant ChoiceGroup::storedValue() const
{
    const QString v = value();
    return v.isEmpty() ? QVariant() : QVariant(v);
}

bool ChoiceGroup::differsFrom(const QVariant& stored) const
{
    // Example for yes/no: a stored " I " becomes "i", which matches a checked first button, so
    // there is no difference. A stored "x" is treated as empty, so it differs only while a button
    // is checked.
    const QString v = stored.toString().trimmed().toLower();
    return value() != (v == firstValue_ || v == secondValue_ ? v : QString());
}

void ChoiceGroup::load(const QVariant& value)
{
    // A null or unknown value clears both buttons.
    const QString v = value.toString().trimmed().toLower();
    first_->setChecked(v == firstValue_);
    second_->setChecked(v == secondValue_);
}

void ChoiceGroup::choose(const QString& value)
{
    load(value);
    emit chosen(value);
}

} // namespace zentar::circulation
