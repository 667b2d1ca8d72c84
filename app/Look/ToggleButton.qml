import QtQuick
import QtQuick.Controls.Basic as Controls

// A plain two-state button: the control's own look, only the hand cursor is the program's.
Controls.Button {
    checkable: true

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
