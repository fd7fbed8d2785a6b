// The flowchart presets built by the first and second inline groups.
#pragma once
#include "preset/request.hpp"

namespace vantrel::geom {

// Joined to the first inline group.
BuiltGeometry build_flow_chart_process(const PresetRequest& r);
// Each builder listed here takes the request by const reference, so it reads the request's size,
// name and adjust values without changing them. It returns a newly built geometry by value.
BuiltGeometry build_flow_chart_alternate_process(const PresetRequest& r);
BuiltGeometry build_flow_chart_decision(const PresetRequest& r);
BuiltGeometry build_flow_chart_input_output(const PresetRequest& r);
BuiltGeometry build_flow_chart_connector(const PresetRequest& r);
BuiltGeometry build_flow_chart_sort(const PresetRequest& r);
BuiltGeometry build_flow_chart_merge(const PresetRequest& r);
BuiltGeometry build_flow_chart_extract(const PresetRequest& r);
BuiltGeometry build_flow_chart_manual_operation(const PresetRequest& r);

// Joined to the second inline group.
BuiltGeometry build_flow_chart_or(const PresetRequest& r);
// These builders have the same signature as the first group's: a BuiltGeometry made from a const
// PresetRequest. The NamedBuilder tables in the other preset files pair names with functions of
// exactly this form, such as build_line or build_arc.
BuiltGeometry build_flow_chart_summing_junction(const PresetRequest& r);
BuiltGeometry build_flow_chart_delay(const PresetRequest& r);
BuiltGeometry build_flow_chart_collate(const PresetRequest& r);
BuiltGeometry build_flow_chart_display(const PresetRequest& r);
BuiltGeometry build_flow_chart_document(const PresetRequest& r);
BuiltGeometry build_flow_chart_multidocument(const PresetRequest& r);
BuiltGeometry build_flow_chart_terminator(const PresetRequest& r);
BuiltGeometry build_flow_chart_manual_input(const PresetRequest& r);
BuiltGeometry build_flow_chart_punched_card(const PresetRequest& r);
BuiltGeometry build_flow_chart_punched_tape(const PresetRequest& r);
BuiltGeometry build_flow_chart_magnetic_tape(const PresetRequest& r);
BuiltGeometry build_flow_chart_online_storage(const PresetRequest& r);
BuiltGeometry build_flow_chart_internal_storage(const PresetRequest& r);
BuiltGeometry build_flow_chart_offpage_connector(const PresetRequest& r);
BuiltGeometry build_flow_chart_predefined_process(const PresetRequest& r);

}  // namespace vantrel::geom
