// Helpers of schedule-data editing.
#pragma once

#include <cstdint>

class OxaCoreUiScheduleDataUtils {
public:
    // How the schedule-data editor is opened; the values are the editor's own.
    enum EditState : std::int32_t {};
};
