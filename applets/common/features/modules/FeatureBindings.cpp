/*
 * Builds the per-camera bindings that FeatureBindings.h declares, one each for the area trigger,
 * the lookup table and the debug points. Each constructor first fills the binding's own members,
 * namely the camera's QV ids resolved through cameraQvId, an aggregate of the camera's cached
 * fields and settings from the applet profile, and only then constructs the module object from
 * them. Members initialise in their declaration order, so the module, declared last in each class,
 * is built from members already filled; reordering the members in the header would hand it unset
 * ones. The role tables map each abstract module role to this applet's CameraQv name: 24 fixed
 * trigger roles plus four for each of pulse-form generators 0 to 3, 40 in all.
 */
#include <features/modules/FeatureBindings.h>

namespace kelo::features {

namespace {

using kelo::features::GeneratorQv;
using kelo::features::generatorQv;
using kelo::features::TriggerQv;

// One row of kTriggerRoles: the trigger module's role and the CameraQv that plays it for this
// applet.
struct TriggerRole {
    TriggerQv role;
    CameraQv qv;
};

// The trigger path's roles played by this applet's per-camera parameters.
constexpr TriggerRole kTriggerRoles[] = {
    {TriggerQv::PulseFormGeneratorsClear, CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_Clear_Mode},
    {TriggerQv::SelectExternal, CameraQv::ProcessT_Trigger_TriggerCamN_TriggerMode_SelectExternal_Select},
    {TriggerQv::PulseFormGeneratorsEnable, CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_Enable_Select},
    {TriggerQv::ResetMissing, CameraQv::ProcessT_Trigger_Monitoring_CheckForMissingFrame_CamN_ResetMissing_Mode},
    {TriggerQv::ClearQueuePulse, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearQueuePulse_Mode},
    {TriggerQv::EnableQueue, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_EnableQueue_Select},
    {TriggerQv::DownscaleClear, CameraQv::ProcessT_Trigger_TriggerCamN_Downscale_Clear_Mode},
    {TriggerQv::GeneratorsClearDownscale, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearDownscale_Mode},
    {TriggerQv::MinimumPeriod, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Generator_MinimumPeriod_Number},
    {TriggerQv::QueueFullValue, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Queue_QueueFullValue_Number},
    {TriggerQv::QueueEnabled, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Queue_QueueEnabled_Select},
    {TriggerQv::InputDownscale, CameraQv::ProcessT_Trigger_TriggerCamN_Downscale_Downscale_Downscale},
    {TriggerQv::InputSelectedPulse, CameraQv::ProcessT_Trigger_TriggerCamN_Downscale_Downscale_SelectedPulse},
    {TriggerQv::ClearOverride, CameraQv::ProcessT_Trigger_Monitoring_ClearOverrideCamN_Mode},
    {TriggerQv::ClearMinMax, CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ClearMinMax_Value},
    {TriggerQv::OutputClearPulses, CameraQv::ProcessT_Trigger_TriggerCamN_OutputStatistics_ClearPulses_Mode},
    {TriggerQv::ClearMissingFrame, CameraQv::ProcessT_Trigger_Monitoring_ClearMissingFrame_CamN_Mode},
    {TriggerQv::SoftwareTrigger, CameraQv::ProcessT_Trigger_TriggerCamN_TriggerMode_SoftwareTrigger_Mode},
    {TriggerQv::MaximumReached, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Generator_MaximumReached_Status},
    {TriggerQv::QueueValue, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_QueueValue_Status},
    {TriggerQv::OutSelectValue,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Select_Select_Value},
    {TriggerQv::OutSelectPolarity,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Polarity_Invert},
    {TriggerQv::ImageSelectPeriod, CameraQv::ProcessN_ImageSelector_FG_IMG_SELECT_PERIOD_Divisor},
    {TriggerQv::ImageSelectPhase, CameraQv::ProcessN_ImageSelector_FG_IMG_SELECT_PHASE_Number},
#define KELO_GENERATOR_ROLES(k)                                                                                        \
    {generatorQv(k, GeneratorQv::Downscale),                                                                           \
     CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator##k##_Downscale_Downscale},          \
        {generatorQv(k, GeneratorQv::SelectedPulse),                                                                   \
         CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator##k##_Downscale_SelectedPulse},  \
        {generatorQv(k, GeneratorQv::Delay),                                                                           \
         CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator##k##_Delay_Delay_Width},        \
        {generatorQv(k, GeneratorQv::Width),                                                                           \
         CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator##k##_Width_Width},
    KELO_GENERATOR_ROLES(0) KELO_GENERATOR_ROLES(1) KELO_GENERATOR_ROLES(2) KELO_GENERATOR_ROLES(3)
#undef KELO_GENERATOR_ROLES
};
// Every role but the slave select, which only a following camera has.
static_assert(std::size(kTriggerRoles) == kelo::features::kTriggerQvCount - 1);

// Describes camera index to the trigger module: the index both signed and unsigned, whether the
// camera follows another, its area trigger modes, the shared state rows and the profile's output
// sources, and then the generator count and the truncated-width and zero-delay flags of the
// profile's trigger block.
kelo::features::AreaTriggerCamera triggerCamera(AreaApplet& applet, int32_t index) {
    const TriggerBlockProfile& block = applet.profile.trigger;
    kelo::features::AreaTriggerCamera camera{index,
                                             static_cast<uint32_t>(index),
                                             applet.isFollowingCamera(index),
                                             applet.areaTriggerModes(index),
                                             triggerStateRows,
                                             applet.profile.triggerOutputSources};
    camera.generatorCount = block.pulseFormGenerators;
    camera.truncatedWidthGenerators = block.truncatedWidthGenerators;
    camera.zeroDelayAsOneTick = block.zeroDelayAsOneTick;
    // The hooks are set only when the profile's trigger block supplies them; otherwise they are
    // left as constructed.
    if (block.setOutputsActive != nullptr) {
        // The lambda keeps the applet by reference and the camera index and profile step by value,
        // so it must not be called once the applet is gone; a binding lives for one handler call.
        camera.setOutputsActive = [&applet, index, step = block.setOutputsActive](bool active) {
            step(applet, index, active);
        };
    }
    if (block.reset != nullptr) {
        camera.reset = [&applet, index, step = block.reset] { step(applet, index); };
    }
    return camera;
}

kelo::features::TriggerQvIds triggerIds(const AreaApplet& applet, int32_t camera) {
    // Value-initialised, so every slot not filled below is 0, which is the case for the SlaveMode
    // slot of a camera that follows no other.
    kelo::features::TriggerQvIds ids{};
    for (const TriggerRole& role : kTriggerRoles) {
        // Each slot is indexed by the role's enum value, so the table may list its roles in any
        // order.
        ids[static_cast<size_t>(role.role)] = applet.cameraQvId(camera, role.qv);
    }
    // Only a following camera gets the slave select id, the one role kTriggerRoles leaves out.
    if (applet.isFollowingCamera(camera)) {
        ids[static_cast<size_t>(TriggerQv::SlaveMode)] =
            applet.cameraQvId(camera, CameraQv::ProcessT_Trigger_TriggerCamN_Synchronize_SlaveMode_Select);
    }
    return ids;
}

// The four cached fields of generator k, in the order downscale, downscale phase, delay, width;
// the constructor below asks for k 0 through 3.
kelo::features::PulseFormGeneratorCells generatorCells(ProcessCache& cache, int32_t k) {
    ProcessCache::PulseFormGenerator& generator = cache.FG_TRIGGER_PULSEFORMGEN[k];
    return {generator.downscale, generator.downscalePhase, generator.delay, generator.width};
}

// Bank by bank, red, green, blue; a profile uses its first bankCount banks.
constexpr CameraQv kLutBanks[] = {
    CameraQv::ProcessN_LookupTable_R_0_LUTcontent, CameraQv::ProcessN_LookupTable_G_0_LUTcontent,
    CameraQv::ProcessN_LookupTable_B_0_LUTcontent, CameraQv::ProcessN_LookupTable_R_1_LUTcontent,
    CameraQv::ProcessN_LookupTable_G_1_LUTcontent, CameraQv::ProcessN_LookupTable_B_1_LUTcontent,
    CameraQv::ProcessN_LookupTable_R_2_LUTcontent, CameraQv::ProcessN_LookupTable_G_2_LUTcontent,
    CameraQv::ProcessN_LookupTable_B_2_LUTcontent, CameraQv::ProcessN_LookupTable_R_3_LUTcontent,
    CameraQv::ProcessN_LookupTable_G_3_LUTcontent, CameraQv::ProcessN_LookupTable_B_3_LUTcontent,
    CameraQv::ProcessN_LookupTable_R_4_LUTcontent, CameraQv::ProcessN_LookupTable_G_4_LUTcontent,
    CameraQv::ProcessN_LookupTable_B_4_LUTcontent, CameraQv::ProcessN_LookupTable_R_5_LUTcontent,
    CameraQv::ProcessN_LookupTable_G_5_LUTcontent, CameraQv::ProcessN_LookupTable_B_5_LUTcontent,
    CameraQv::ProcessN_LookupTable_R_6_LUTcontent, CameraQv::ProcessN_LookupTable_G_6_LUTcontent,
    CameraQv::ProcessN_LookupTable_B_6_LUTcontent, CameraQv::ProcessN_LookupTable_R_7_LUTcontent,
    CameraQv::ProcessN_LookupTable_G_7_LUTcontent, CameraQv::ProcessN_LookupTable_B_7_LUTcontent,
};
// Eight banks of three colours give 24 entries, one for each slot of lutBankIds' result.
static_assert(std::size(kLutBanks) == kMaxLutBankIds);

// Resolves all 24 bank ids for the camera regardless of how many banks the profile uses.
std::array<int32_t, kMaxLutBankIds> lutBankIds(const AreaApplet& applet, int32_t camera) {
    std::array<int32_t, kMaxLutBankIds> ids{};
    // Slot i takes the id of kLutBanks[i], so bank b, colour c lands at slot 3b + c, e.g. green of
    // bank 2 at slot 7.
    for (size_t i = 0; i < ids.size(); ++i) {
        ids[i] = applet.cameraQvId(camera, kLutBanks[i]);
    }
    return ids;
}

} // namespace

// The cache aggregate lists the camera's fifteen trigger fields and four generator cells in the
// order AreaTriggerCache declares them; camera, ids and cache are complete before trigger is
// constructed from them.
TriggerBinding::TriggerBinding(AreaApplet& applet, int32_t index)
    : camera(triggerCamera(applet, index)),
      ids(triggerIds(applet, index)), cache{applet.cameras[index].cache.FG_TRIGGER_FRAMESPERSECOND,
                                            applet.cameras[index].cache.FG_AREATRIGGERMODE,
                                            applet.cameras[index].cache.FG_TRIGGERSTATE,
                                            applet.cameras[index].cache.FG_TRIGGERQUEUE_MODE,
                                            applet.cameras[index].cache.FG_TRIGGERIN_DOWNSCALE,
                                            applet.cameras[index].cache.FG_TRIGGERIN_DOWNSCALE_PHASE,
                                            applet.cameras[index].cache.FG_IMG_SELECT_PERIOD,
                                            applet.cameras[index].cache.FG_IMG_SELECT,
                                            applet.cameras[index].cache.FG_TRIGGERCAMERA_OUT_SELECT,
                                            applet.cameras[index].cache.FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR,
                                            applet.cameras[index].cache.FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR,
                                            applet.cameras[index].cache.FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR,
                                            applet.cameras[index].cache.FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR,
                                            applet.cameras[index].cache.FG_SENDSOFTWARETRIGGER,
                                            applet.cameras[index].cache.FG_TRIGGER_MULTIPLY_PULSES,
                                            {generatorCells(applet.cameras[index].cache, 0),
                                             generatorCells(applet.cameras[index].cache, 1),
                                             generatorCells(applet.cameras[index].cache, 2),
                                             generatorCells(applet.cameras[index].cache, 3)}},
      trigger(applet, camera, ids, cache) {}

// The three colour tables go in as spans over the cached arrays, and the enable switch as a
// pointer only when the profile's table has one, otherwise nullptr; the table module also receives
// the profile's lookup-table block and the bank ids resolved above.
LookupTableBinding::LookupTableBinding(AreaApplet& applet, int32_t index)
    : bankIds(lutBankIds(applet, index)), cache{applet.cameras[index].cache.FG_LUT_TYPE,
                                                applet.cameras[index].cache.FG_LUT_CUSTOM_FILE,
                                                applet.cameras[index].cache.FG_LUT_SAVE_FILE,
                                                applet.cameras[index].cache.FG_PROCESSING_OFFSET,
                                                applet.cameras[index].cache.FG_PROCESSING_GAIN,
                                                applet.cameras[index].cache.FG_PROCESSING_GAMMA,
                                                applet.cameras[index].cache.FG_PROCESSING_INVERT,
                                                {std::span<int32_t>(applet.cameras[index].cache.FG_LUT_VALUE_RED),
                                                 std::span<int32_t>(applet.cameras[index].cache.FG_LUT_VALUE_GREEN),
                                                 std::span<int32_t>(applet.cameras[index].cache.FG_LUT_VALUE_BLUE)},
                                                applet.profile.lookupTable.enableSwitch
                                                    ? &applet.cameras[index].cache.FG_LUT_ENABLE
                                                    : nullptr},
      table(applet, applet.profile.lookupTable, index, static_cast<uint32_t>(index), bankIds, cache) {}

// DebugInject receives the camera's process prefix as a C string taken from the applet's own
// string, valid while that string is unchanged, along with the camera's design, which supplies the
// debug entries it selects from.
DebugBinding::DebugBinding(AreaApplet& applet, int32_t index)
    : cache{applet.cameras[index].cache.FG_DEBUGSOURCE,     applet.cameras[index].cache.FG_DEBUGINENABLE,
            applet.cameras[index].cache.FG_DEBUGOUTENABLE,  applet.cameras[index].cache.FG_DEBUGINSERT,
            applet.cameras[index].cache.FG_DEBUGWRITEPIXEL, applet.cameras[index].cache.FG_DEBUGWRITEFLAG,
            applet.cameras[index].cache.FG_DEBUGFILE,       applet.cameras[index].cache.FG_DEBUGSAVECONFIG},
      debug(applet, applet.processPrefixes[static_cast<size_t>(index)].c_str(), index, static_cast<uint32_t>(index),
            applet.cameras[index].design, cache) {}

} // namespace kelo::features
