/*
 * Gathers the template registrations of the four job popups into one function, so that a caller
 * need not know the separate classes.
 */
#include "ui/jobs/job_popups.h"

#include "ui/jobs/docking_mode_popup.h"
#include "ui/jobs/income_overview_popup.h"
#include "ui/jobs/level_complete_popup.h"
#include "ui/jobs/select_mission_popup.h"

namespace portolan {

void RegisterJobPopupTemplates() {
    SelectMissionPopup::RegisterTemplate();
    DockingModePopup::RegisterTemplate();
    LevelCompletePopup::RegisterTemplate();
    IncomeOverviewPopup::RegisterTemplate();
}

} // namespace portolan
