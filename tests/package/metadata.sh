#!/bin/sh
# The menu entries and the AppStream metadata, as Debian's tools check them;
# run in the project's folder. Exit code 77 (skipped) without those tools.
command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null || exit 77
desktop-file-validate resources/talvern-download.desktop resources/talvern-download-demo.desktop &&
    appstreamcli validate --no-net resources/de.talvern.SoftwareDownload.metainfo.xml
