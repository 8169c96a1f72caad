#pragma once

#include "catalogue/RecordCopiesWindow.h"

namespace zentar::catalogue::book {

class SoundRecordTab;
class SoundCopiesTab;

// "Hangzó (zenei) dokumentumok  katalogizálása": sound recordings (music, audiobooks) with their
// copies and the music-genre list.
class SoundWindow : public RecordCopiesWindow {
    Q_OBJECT
public:
    explicit SoundWindow(platform::AppContext& context, QWidget* parent = nullptr);

    SoundRecordTab* recordTab() const { return recordTab_; }
    SoundCopiesTab* copiesTab() const { return copiesTab_; }

    static Mode mode();

private:
    SoundRecordTab* recordTab_;
    SoundCopiesTab* copiesTab_;
};

} // namespace zentar::catalogue::book
