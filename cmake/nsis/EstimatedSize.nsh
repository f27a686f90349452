; The size of what was installed, for Windows' list of programs (the entry
; the CPack template writes has publisher, version and icon, but no size).
!include "FileFunc.nsh"
!macro TalvernEstimatedSize
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Talvern Software Download" "EstimatedSize" "$0"
!macroend
