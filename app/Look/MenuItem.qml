import QtQuick
import QtQuick.Controls.Basic as Controls

// A menu line: the control's own look with the hand cursor.
Controls.MenuItem {
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
