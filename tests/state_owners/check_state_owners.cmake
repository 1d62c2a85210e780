# Every piece of the editor's state listed below is written by its owner only; the other files
# call the owner's operations and may read the piece directly. Reads every .cpp/.h/.cc under the
# editor's folder and fails, naming file, line and name, on a write outside the owner:
#   cmake -DEDITOR=<source>/wavsmith -P check_state_owners.cmake
#
# A write is, for a listed name N (or a field or element of it: N.f, N[i], N[i].f ...):
#   N = ..., N op= ... (+= -= *= /= %= &= |= ^= <<= >>=), N++, N--, ++N, --N;
#   taking a reference or pointer to it that is not const (T &r = N, T &r{N}, for (T &r : N),
#   T *p = N, &N as an argument or initialiser) on a line without "const" before it (a "const"
#   right after a "*" makes only the pointer const: "int *const p = &N" is a write);
#   passing it as the destination of memcpy, memmove, memset, std::fill, std::fill_n, or to swap.
#   calling one of a container's changing members on it (N.resize(...), N.clear(), N.assign(...),
#   N.push_back(...), ...).
# Reads and comparisons (==, !=, <=, >=) are not writes, nor is a declaration of the name (its
# definition, or a local of the same name). Line comments, block comments within one line and
# string literals are skipped.
# A row guards its name and what lies inside it, not the record around it: a write of the whole
# record (DateSignal = other) is caught by a row of the record itself, written "=DateSignal": such a
# row guards the name alone, not its fields and elements, which rows of their own guard. Calls of
# functions taking a non-const reference are not seen; the owner's operations are there so that
# nobody needs one.

# Rows: "name owner..."; an owner is a file of the editor's folder, or a folder ending in "/"
# (every file in it). Each owner must exist, so the table stays true.
set(owners
  # The undo history: the five kept states and the position in them. Pushes, steps, the reset and
  # the position after a component set was read are operations of composer/undo_history.h.
  "DateSignal.history composer/undo_history.cpp"
  "HistoryCount composer/undo_history.cpp"
  "HistoryNewest composer/undo_history.cpp"
  # The segment state and the component map: their owner's operations (state/segment_changes.h,
  # defined in composer/segment_changes.cpp), which the shell, the files, the formula engine, the
  # history's restore and the composer's own panel (the list, the apply buttons, the zone taken
  # onto the segment window) call.
  "DateSignal.segment composer/segment_changes.cpp"
  "DateSignal.KomponMap composer/segment_changes.cpp"
  # The composer's counters and modes, and the insertion zone's two values (state/composer_state.h):
  # composer/composer_state.cpp alone. The composer's panel files call its operations for what the
  # operator does: a component numbered (NextKomponentNumber, GiveBackKomponentNumber,
  # ForgetKomponentNumbers, ContinueNumbersFrom), a slot computed (ComputeInSlot), an edit opened
  # or ended (BeginEditing, EndEdit, ResetEditing, KeepEditOpen), a stored list computed again
  # (BeginSegmentRebuild, BeginListRebuild, RebuildSlot, EndRebuild), a formula's smoothing
  # (SetSmoothMode), a toggle pair shown or pressed (SetPolarState, FlipPolarState), a zone edited
  # (BeginZoneEdit, EndZoneEdit); other parts call ComposerAtStart(), SetInsertionZoneShown(),
  # KeepInsertionLength().
  "KomponCounter composer/composer_state.cpp"
  "KomponIndex composer/composer_state.cpp"
  "RedaktMode composer/composer_state.cpp"
  "RedaktIndex composer/composer_state.cpp"
  "RedaktSticky composer/composer_state.cpp"
  "SmoothMode composer/composer_state.cpp"
  "PolarState composer/composer_state.cpp"
  "ZonaEditMode composer/composer_state.cpp"
  "VstavkaShown composer/composer_state.cpp"
  "KolLast composer/composer_state.cpp"
  # The component rows are sized and filled through their own calls (Prepare, EraseSlot, Clear),
  # which this check does not see, by the composer and the formula's apply; a write of the rows
  # object itself belongs to the composer.
  "MasDateKOMPON composer/"
  # The signal: the record whole, its length, rate, colour and fill position, the storage of the
  # samples and the marker tracks, the file path and the signal's flags. The others call the
  # operations of state/signal_state.h (ApplyLength, SetSamplingRate, SetSamplePeriod,
  # TakeOverSamples, OverwriteSamples, ZeroSignalAndMarkers, AdoptStateRecord, SetPlotColour,
  # SetFillPosition, SetSignalFormed, SetMarkersPresent, SetFilePath).
  "=DateSignal shell/signal_state.cpp"
  "DateSignal.N shell/signal_state.cpp"
  "DateSignal.T shell/signal_state.cpp"
  "DateSignal.dt shell/signal_state.cpp"
  "DateSignal.samplingFrequency shell/signal_state.cpp"
  "DateSignal.plotColour shell/signal_state.cpp"
  "DateSignal.fillPosition shell/signal_state.cpp"
  "DateSignal.reserved0 shell/signal_state.cpp"
  "DateSignal.reserved1 shell/signal_state.cpp"
  "SignalFormed shell/signal_state.cpp"
  "MarkersPresent shell/signal_state.cpp"
  "FilePath shell/signal_state.cpp"
  "FileDir shell/signal_state.cpp"
  # The samples and the marker flags are written in place by the tools that edit them (their
  # loops stay as fast as plain stores), each announcing what it changed (SignalSamplesChanged,
  # MarkerSamplesChanged, MarkerFlagsUnpacked, or a redraw posted with WholeSignalTag()): the zone
  # menu's edits, the drawing tools, the joining, the insertion; the marker tools and a load's
  # marker tracks. The marker tools alone select tracks and keep the pulse train.
  "MasSignal shell/signal_state.cpp shell/gui_zone_menu.cpp shell/gui_pointer_tools.cpp shell/gui_joining.cpp files/gui_insertion.cpp"
  "MasMarker shell/signal_state.cpp shell/gui_markers.cpp files/gui_signal_files.cpp"
  # The view of the main graph (state/view_state.h): the window and the scroll positions, the Y
  # range, the graph's geometry, the plotted curve and the pointer tool's flags. The others call
  # ViewFollowsLength, ShowWholeSignal, SetWindowWidth, ShowWindow, SetHScrollPos, SetVScrollPos,
  # SetYRange, ApplySwing, UpdateDiscreteSteps, SetPlotArea, SetGraphPlace, SetScrollRanges,
  # SetSignalPlotHandle, SetGrafMode, SetKursorMode, SetShowDiskrety, SetZonaExists.
  "DateSignal.windowStart shell/view_state.cpp"
  "DateSignal.windowEnd shell/view_state.cpp"
  "DateSignal.windowWidth shell/view_state.cpp"
  "DateSignal.visiblePoints shell/view_state.cpp"
  "DateSignal.columnTime shell/view_state.cpp"
  "DateSignal.rowVolts shell/view_state.cpp"
  "DateSignal.hScrollPos shell/view_state.cpp"
  "DateSignal.vScrollPos shell/view_state.cpp"
  "WinStart shell/view_state.cpp"
  "Razmax shell/view_state.cpp"
  "DiapazonY shell/view_state.cpp"
  "MinY shell/view_state.cpp"
  "MaxY shell/view_state.cpp"
  "PlotWidth shell/view_state.cpp"
  "PlotHeight shell/view_state.cpp"
  "ScrollHMax shell/view_state.cpp"
  "ScrollVMax shell/view_state.cpp"
  "GraphLeft shell/view_state.cpp"
  "GraphTop shell/view_state.cpp"
  "SignalPlotHandle shell/view_state.cpp"
  "GrafMode shell/view_state.cpp"
  "KursorMode shell/view_state.cpp"
  "ShowDiskrety shell/view_state.cpp"
  "ZonaExists shell/view_state.cpp"
  # The main graph's scroll bars and scroll steps (shell/signal_view.h; the start-up calls
  # ForgetLastScroll), the edit zone and its tool (the pointer tools), the zone clipboard (the
  # zone menu; a new zone tool calls EmptyZoneClipboard), the marker zone (the marker tools).
  "HScrollBar shell/gui_signal_view.cpp"
  "VScrollBar shell/gui_signal_view.cpp"
  "HScrollPending shell/gui_signal_view.cpp"
  "VScrollPending shell/gui_signal_view.cpp"
  "HPosPrev shell/gui_signal_view.cpp"
  "LastScrollCode shell/gui_signal_view.cpp"
  "ZonaStart shell/gui_pointer_tools.cpp"
  "ZonaEnd shell/gui_pointer_tools.cpp"
  "ZonaStartIdx shell/gui_pointer_tools.cpp"
  "ZonaEndIdx shell/gui_pointer_tools.cpp"
  "ZonaTool shell/gui_pointer_tools.cpp"
  "BufZona shell/gui_zone_menu.cpp"
  "BufZonaLen shell/gui_zone_menu.cpp"
  # The measurement cursors (shell/pointer_tools.h): the cursors' file alone; the pointer tools
  # call PlaceCursorAt and KursoryFromGraph, and keep the active cursor and the pending key step.
  "KursorX1 shell/gui_cursors.cpp"
  "KursorY1 shell/gui_cursors.cpp"
  "KursorX2 shell/gui_cursors.cpp"
  "KursorY2 shell/gui_cursors.cpp"
  "KursorIdx1 shell/gui_cursors.cpp"
  "KursorIdx2 shell/gui_cursors.cpp"
  "ZonaEdgeHover shell/gui_cursors.cpp"
  "ActiveCursor shell/gui_pointer_tools.cpp"
  "KeyStepPending shell/gui_pointer_tools.cpp"
  "MarkerZonaStart shell/gui_markers.cpp"
  "MarkerZonaEnd shell/gui_markers.cpp"
  # Flags with one writer of their own (defined with the signal): the end of the program and the
  # language are set by the menus, the result of a component's formula by the component apply.
  "QuitFlag shell/gui_menus.cpp"
  "LangFlag shell/gui_menus.cpp"
  "ResultCode composer/gui_komponent.cpp"
  # The panels and menu bars start-up loads (state/handles.h), the main window's place on the
  # screen (kept again by the main window's move, KeepMainWindowPlace) and the plot width of the
  # marker graph: start-up alone.
  "panelMP shell/gui_startup.cpp"
  "panelABOUT shell/gui_startup.cpp"
  "panelPR shell/gui_startup.cpp"
  "panelPZ shell/gui_startup.cpp"
  "panelPZ2a shell/gui_startup.cpp"
  "panelPZ2b shell/gui_startup.cpp"
  "panelPZ3 shell/gui_startup.cpp"
  "panelPZ7 shell/gui_startup.cpp"
  "panelIMAGES shell/gui_startup.cpp"
  "panelMARK shell/gui_startup.cpp"
  "panelKURSORY shell/gui_startup.cpp"
  "panelPAN1 shell/gui_startup.cpp"
  "panelPAN2 shell/gui_startup.cpp"
  "panelPAN3 shell/gui_startup.cpp"
  "panelPM shell/gui_startup.cpp"
  "panelPK shell/gui_startup.cpp"
  "panelDATE shell/gui_startup.cpp"
  "menubar1 shell/gui_startup.cpp"
  "menubar2 shell/gui_startup.cpp"
  "MainTop shell/gui_startup.cpp"
  "MainLeft shell/gui_startup.cpp"
  "PlotWidthGraph2 shell/gui_startup.cpp"
  # The type chooser is loaded and discarded by its own file; the panel's close calls
  # ForgetChooser.
  "panelPVF composer/gui_chooser.cpp"
  # The toolbars, their host panels, the backgrounds of the one-button toolbars
  # (LoadToolbarBackgrounds, called by start-up), the run-time fields of the item tables
  # (shell/toolbar_tables.h: callback, picture, panel and control of each item) and the ids of
  # the template copies on them: the toolbars' builder alone.
  "panelTB2 shell/gui_toolbars.cpp"
  "panelTB11 shell/gui_toolbars.cpp"
  "panelTB4 shell/gui_toolbars.cpp"
  "panelTB41 shell/gui_toolbars.cpp"
  "panelTB1 shell/gui_toolbars.cpp"
  "panelTB8 shell/gui_toolbars.cpp"
  "panelTB7 shell/gui_toolbars.cpp"
  "panelTB3 shell/gui_toolbars.cpp"
  "panelTB5 shell/gui_toolbars.cpp"
  "panelTB6 shell/gui_toolbars.cpp"
  "toolbar2 shell/gui_toolbars.cpp"
  "toolbar11 shell/gui_toolbars.cpp"
  "toolbar4 shell/gui_toolbars.cpp"
  "toolbar41 shell/gui_toolbars.cpp"
  "toolbar1 shell/gui_toolbars.cpp"
  "toolbar8 shell/gui_toolbars.cpp"
  "toolbar7 shell/gui_toolbars.cpp"
  "toolbar3 shell/gui_toolbars.cpp"
  "toolbar5 shell/gui_toolbars.cpp"
  "toolbar6 shell/gui_toolbars.cpp"
  "ToolbarBgOn shell/gui_toolbars.cpp"
  "ToolbarBgOff shell/gui_toolbars.cpp"
  "toolbar2Items shell/gui_toolbars.cpp"
  "toolbar11Items shell/gui_toolbars.cpp"
  "toolbar4Items shell/gui_toolbars.cpp"
  "toolbar41Items shell/gui_toolbars.cpp"
  "toolbar1Items shell/gui_toolbars.cpp"
  "toolbar8Items shell/gui_toolbars.cpp"
  "toolbar7Items shell/gui_toolbars.cpp"
  "toolbar3Items shell/gui_toolbars.cpp"
  "toolbar5Items shell/gui_toolbars.cpp"
  "toolbar6Items shell/gui_toolbars.cpp"
  "ctrlAMPLITUDA shell/gui_toolbars.cpp"
  "ctrlDLINA_SCHKALY shell/gui_toolbars.cpp"
  "ctrlKOL_TOCH shell/gui_toolbars.cpp"
  "ctrlCHASTOTA_DISKR shell/gui_toolbars.cpp"
  "ctrlKoordXX shell/gui_toolbars.cpp"
  "ctrlKoordYY shell/gui_toolbars.cpp"
  "ctrlFREGUENC_5_0 shell/gui_toolbars.cpp"
  "ctrlFREGUENC_0 shell/gui_toolbars.cpp"
  "ctrlOFFS_5_0 shell/gui_toolbars.cpp"
  "ctrlPERIOD_KOMP_5_1 shell/gui_toolbars.cpp"
  "ctrlPERIOD_KOMP_0 shell/gui_toolbars.cpp"
  "ctrlKOL_CIKL_5_2 shell/gui_toolbars.cpp"
  "ctrlFREGUENC_5_2 shell/gui_toolbars.cpp"
  "ctrlOFFS_5_3 shell/gui_toolbars.cpp"
  "ctrlPERIOD_KOMP_5_3 shell/gui_toolbars.cpp"
  "ctrlKOL_CIKL_5_4 shell/gui_toolbars.cpp"
  "ctrlAMPLITUDA2 shell/gui_toolbars.cpp"
  "ctrlUROVENI shell/gui_toolbars.cpp"
  "ctrlUrov1 shell/gui_toolbars.cpp"
  "ctrlDELAY shell/gui_toolbars.cpp"
  "ctrlUrov2 shell/gui_toolbars.cpp"
  "ctrlBEGIN_FREG shell/gui_toolbars.cpp"
  "ctrlDO_IMP shell/gui_toolbars.cpp"
  "ctrlFASA shell/gui_toolbars.cpp"
  "ctrlDLINA_IMPULS shell/gui_toolbars.cpp"
  "ctrlDt shell/gui_toolbars.cpp"
  "ctrlFASA2 shell/gui_toolbars.cpp"
  "ctrlEND_FREG shell/gui_toolbars.cpp"
  "ctrlDLINA_IMP_6_2 shell/gui_toolbars.cpp"
  "ctrlRING1 shell/gui_toolbars.cpp"
  "ctrlOFFS_6_2 shell/gui_toolbars.cpp"
  "ctrlDLINA_FRONTA shell/gui_toolbars.cpp"
  "ctrlRING2 shell/gui_toolbars.cpp"
  "ctrlDLINA_SREZA shell/gui_toolbars.cpp"
  "ctrlOFFS_6_3 shell/gui_toolbars.cpp"
  "ctrlSKVAJN shell/gui_toolbars.cpp"
  "ctrlDLINA_IMP_6_3 shell/gui_toolbars.cpp"
  "ctrlPICTUREBUTTON11 shell/gui_toolbars.cpp"
  "ctrlPICTUREBUTTON12 shell/gui_toolbars.cpp"
  "ctrlPICTUREBUTTON21 shell/gui_toolbars.cpp"
  "ctrlPICTUREBUTTON22 shell/gui_toolbars.cpp"
  "ctrlPICTUREBUTTON31 shell/gui_toolbars.cpp"
  "ctrlPICTUREBUTTON32 shell/gui_toolbars.cpp"
  "ctrlPICTUREBUTTON41 shell/gui_toolbars.cpp"
  "ctrlPICTUREBUTTON42 shell/gui_toolbars.cpp"
)

if(NOT EDITOR OR NOT IS_DIRECTORY "${EDITOR}")
  message(FATAL_ERROR "EDITOR must name the editor's source folder (got '${EDITOR}')")
endif()
# Relative to the folder the script runs in: a relative folder would match no source and pass.
get_filename_component(EDITOR "${EDITOR}" ABSOLUTE)

# The text of a line is escaped before it becomes a list element: ";" "[" "]" "\" would split or
# join CMake's list elements.
macro(escape_text var)
  string(REPLACE "\\" "@BS@" ${var} "${${var}}")
  string(REPLACE ";" "@SC@" ${var} "${${var}}")
  string(REPLACE "[" "@LB@" ${var} "${${var}}")
  string(REPLACE "]" "@RB@" ${var} "${${var}}")
endmacro()
macro(unescape_text var)
  string(REPLACE "@LB@" "[" ${var} "${${var}}")
  string(REPLACE "@RB@" "]" ${var} "${${var}}")
  string(REPLACE "@SC@" ";" ${var} "${${var}}")
  string(REPLACE "@BS@" "\\" ${var} "${${var}}")
endmacro()

set(failures)
set(names)
set(name_patterns)
set(ident "[A-Za-z_][A-Za-z0-9_]*")
# What may follow a name inside it: .field or [index] (an index holding no bracket of its own).
set(inside "(\\.${ident}|@LB@[^@]*@RB@)*")
set(before "(^|[^A-Za-z0-9_.>])")
# A name may stand qualified by its namespace.
set(qualified "(${ident}::|::)*")
set(rank 0)
foreach(row IN LISTS owners)
  string(REGEX REPLACE "[ \t\n]+" ";" parts "${row}")
  list(POP_FRONT parts name)
  # "=name": the name alone; else the name and what lies inside it.
  if(name MATCHES "^=")
    string(SUBSTRING "${name}" 1 -1 name)
    set(row_inside_${rank} "")
  else()
    set(row_inside_${rank} "${inside}")
  endif()
  foreach(owner IN LISTS parts)
    if(NOT EXISTS "${EDITOR}/${owner}")
      list(APPEND failures "the owner ${owner} of ${name} does not exist (correct the table)")
    endif()
  endforeach()
  string(REPLACE "." "\\." pattern "${name}")
  list(APPEND names "${name}")
  set(row_owners_${rank} "${parts}")
  set(row_pattern_${rank} "${pattern}")
  list(APPEND name_patterns "${pattern}")
  math(EXPR rank "${rank} + 1")
endforeach()
math(EXPR last_row "${rank} - 1")
list(JOIN name_patterns "|" any_name)
set(any_name "(${any_name})")

# The operators that write what stands before them (after what of the name's inside a row
# guards), and the calls whose first argument is written.
set(write_op "[ \t]*((\\+|-|\\*|/|%|&|\\||\\^|<<|>>)?=([^=]|$)|\\+\\+|--)")
# A declaration of the name: types and specifiers before it, none of them a statement's keyword.
set(declared "^[ \t]*(${ident}(::${ident})*(<[^@]*>)?[ \t]+)+")
set(statement_word "(^|[^A-Za-z0-9_])(return|else|do|case|throw|goto|delete|new|co_return|co_yield)[ \t]")
set(filling "(memcpy|memmove|memset|fill|fill_n)[ \t]*\\([ \t]*&?[ \t]*")
# The calls that change a container they are called on (a vector's or a string's).
set(changing_call
    "(clear|resize|assign|push_back|emplace_back|pop_back|insert|emplace|erase|swap|reserve|shrink_to_fit|append|replace)")

file(GLOB_RECURSE sources RELATIVE "${EDITOR}" "${EDITOR}/*.h" "${EDITOR}/*.cpp" "${EDITOR}/*.cc")
list(SORT sources)
foreach(src IN LISTS sources)
  file(STRINGS "${EDITOR}/${src}" mentions REGEX "${any_name}")
  if(NOT mentions)
    continue()
  endif()
  file(READ "${EDITOR}/${src}" text)
  escape_text(text)
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(raw IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(line "${raw}")
    # Character literals of a quote, string literals, then comments.
    string(REPLACE "'\"'" "' '" line "${line}")
    string(REPLACE "'@BS@\"'" "' '" line "${line}")
    string(REGEX REPLACE "\"(@BS@.|[^\"])*\"" "\"\"" line "${line}")
    string(REGEX REPLACE "/\\*.*\\*/" " " line "${line}")
    string(REGEX REPLACE "//.*$" "" line "${line}")
    if(NOT line MATCHES "${any_name}")
      continue()
    endif()
    foreach(r RANGE ${last_row})
      set(n "${row_pattern_${r}}")
      if(NOT line MATCHES "${before}${n}([^A-Za-z0-9_]|$)")
        continue()
      endif()
      set(owned FALSE)
      foreach(owner IN LISTS row_owners_${r})
        if(owner MATCHES "/$")
          string(FIND "${src}" "${owner}" at)
          if(at EQUAL 0)
            set(owned TRUE)
          endif()
        elseif(src STREQUAL owner)
          set(owned TRUE)
        endif()
      endforeach()
      if(owned)
        continue()
      endif()
      set(how)
      set(row_inside "${row_inside_${r}}")
      set(write_after "^${row_inside}${write_op}")
      # Each place the name stands: what follows it, what precedes it.
      set(rest "${line}")
      set(consumed "")
      while(rest MATCHES "${before}${n}([^A-Za-z0-9_]|$)")
        string(REGEX MATCH "${before}${n}" found "${rest}")
        string(FIND "${rest}" "${found}" at)
        string(LENGTH "${found}" len)
        math(EXPR end "${at} + ${len}")
        string(SUBSTRING "${rest}" 0 ${end} head)
        string(SUBSTRING "${rest}" ${end} -1 tail)
        set(head "${consumed}${head}")
        # A const after a "*" makes the pointer itself const, not what it points to
        # ("int *const p = &N" can still write N).
        string(REGEX REPLACE "\\*[ \t]*const([^A-Za-z0-9_])" "*\\1" pointee_head "${head}")
        if(head MATCHES "${declared}${n}$" AND NOT head MATCHES "${statement_word}")
          # Declared here (a definition or a local of the same name): not a write of it.
        elseif(row_inside STREQUAL "" AND tail MATCHES "^[ \t]*(\\.|@LB@)")
          # A field or element of a name guarded alone: its own rows judge it.
        elseif(tail MATCHES "${write_after}")
          set(how "assigned or stepped")
        elseif(head MATCHES "(\\+\\+|--)[ \t]*${qualified}${n}$")
          set(how "stepped")
        elseif(head MATCHES "${filling}${qualified}${n}$")
          set(how "filled or copied over")
        elseif(head MATCHES "swap[ \t]*\\(([^,]*,)?[ \t]*${qualified}${n}$")
          set(how "swapped")
        elseif(tail MATCHES "^${row_inside}[ \t]*\\.[ \t]*${changing_call}[ \t]*\\(")
          set(how "changed by a call of its own")
        elseif(tail MATCHES "^${row_inside}[ \t]*(@SC@|[,)}]|$)"
               AND NOT pointee_head MATCHES "(^|[^A-Za-z0-9_])const[^A-Za-z0-9_]")
          # The name itself (not a call on it) bound or pointed to, on a line without const.
          # A declaration: a type (a name or a template's ">") before the & or *, so that
          # "*p = N" (a read stored through a pointer) is not one.
          if(head MATCHES "([A-Za-z0-9_]|>)[ \t]*[&*]+[ \t]*(const[ \t]+)?${ident}[ \t]*(=|\\{|:)[ \t]*${qualified}${n}$")
            set(how "bound to a non-const reference or pointer")
          elseif(head MATCHES "(^|[=(,{:?]|return)[ \t]*&[ \t]*${qualified}${n}$")
            set(how "its address taken for a non-const pointer")
          endif()
        endif()
        if(how)
          break()
        endif()
        set(consumed "${head}")
        set(rest "${tail}")
      endwhile()
      if(how)
        set(shown "${raw}")
        unescape_text(shown)
        string(STRIP "${shown}" shown)
        list(GET names ${r} name)
        list(JOIN row_owners_${r} ", " who)
        escape_text(shown)
        list(APPEND failures "${src}:${number}: ${name} ${how} outside its owner (${who}): ${shown}")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH names count)
if(failures)
  list(JOIN failures "\n  " text)
  unescape_text(text)
  message(FATAL_ERROR "editor state written outside its owner:\n  ${text}")
endif()
message(STATUS "editor state owners hold for ${count} names")
