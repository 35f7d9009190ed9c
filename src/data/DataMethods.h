// The methods of the DBQuery and DBTable families: field values, state,
// navigation, editing, locate, BLOB files, SQL and filter.
#pragma once

namespace kv {

struct MethodCall;
// Attaches the implementations to the method catalogue; once at start-up.
void InstallDataMethods();
// DBGrid.NextPage and PriorPage (GridPageMethods.cpp); InstallDataMethods
// attaches them too.
void InstallGridPageMethods();
// The implementation shared by both families (tests call it directly).
void DataSetMethod(MethodCall& call);

}  // namespace kv
