import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// One speaker of the speakers dialog: its label, its name box, its count of lines and its remove
// button, which the C++ window hears.
RowLayout {
    id: row
    objectName: "Row"

    property int number
    property string label
    property string name
    property string placeholder
    property string prompt
    property string linesText
    property string removeText

    // The width every row gives its line count, so that the name boxes of the rows end alike: the
    // widest count of the dialog's rows, or this row's own outside a dialog.
    readonly property real linesImplicitWidth: lines.implicitWidth
    readonly property real linesColumnWidth: parent && parent.linesColumnWidth !== undefined ? parent.linesColumnWidth
                                                                                            : lines.implicitWidth

    signal removeClicked()

    Layout.fillWidth: true
    spacing: 0

    Text {
        textFormat: Text.PlainText
        objectName: "Label"
        Layout.minimumWidth: 110
        Layout.alignment: Qt.AlignVCenter
        text: row.label
        font.pixelSize: 13
        color: Look.brushes.ItemBrush
    }
    TextField {
        objectName: "Name"
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        text: row.name
        placeholderText: row.placeholder
        placeholderTextColor: Look.brushes.HintBrush
        Accessible.name: row.prompt
        font.pixelSize: 13
        color: Look.brushes.ItemBrush
        background: Rectangle {
            radius: Look.radii.RowRadius
            color: Look.brushes.HoverBrush
        }
    }
    Text {
        id: lines
        textFormat: Text.PlainText
        objectName: "Lines"
        Layout.alignment: Qt.AlignVCenter
        Layout.preferredWidth: row.linesColumnWidth
        Layout.rightMargin: 8
        horizontalAlignment: Text.AlignRight
        text: row.linesText
        font.pixelSize: 11
        color: Look.brushes.HintBrush
    }
    Button {
        objectName: "Remove"
        Layout.alignment: Qt.AlignVCenter
        leftPadding: 6
        rightPadding: 6
        font.pixelSize: 12
        text: "\u2212"
        Accessible.name: row.removeText
        Controls.ToolTip.text: row.removeText
        Controls.ToolTip.visible: hovered
        onClicked: row.removeClicked()
    }
}
