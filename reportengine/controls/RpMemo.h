#pragma once
// A report control that prints lines of text, stretching its band when they need more room.

#include "reportengine/controls/RpLabel.h"

class TRpMemo : public TRpCustomLabel {
    Q_OBJECT
public:
    explicit TRpMemo(TRpBasePanel *parent = nullptr) : TRpCustomLabel(parent, false) {}

    // The height its lines need.
    std::optional<int> StretchHeight() const override { return LinesHeight(); }
};
