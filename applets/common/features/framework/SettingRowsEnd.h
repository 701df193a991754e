// Ends a use of SettingRowsBegin.h.

#undef KELO_TEXT_Text
#undef KELO_TEXT_Double
#undef KELO_TEXT_Int
#undef KELO_NUMBER_Text
#undef KELO_NUMBER_Double
#undef KELO_NUMBER_Int
#undef KELO_CELL_NoCell
#undef KELO_CELL_applet
#undef KELO_CELL_c
#undef KELO_DEFAULT_ONLY
#undef KELO_SETTING
