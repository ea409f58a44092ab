#pragma once

#include "platform/ui/screen.h"

#include <QString>

namespace platform {
class TextLabel;
}

namespace kiv {

// A screen that only says what is not there yet. Back leaves it.
class PlaceholderScreen final : public platform::Screen
{
    Q_OBJECT

public:
    explicit PlaceholderScreen(const QString &message, QWidget *parent = nullptr);

protected:
    void relayout(qreal width, qreal height) override;

private:
    platform::TextLabel *_label;
};

} // namespace kiv
