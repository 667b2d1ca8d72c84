import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The subtitle language popover: what subtitles show, the spoken languages heard, and the
// translation target with its readiness. The C++ controls fill every list and hear every choice.
Item {
    id: root
    objectName: "Root"

    property string title
    property string fromHeading
    property string toHeading
    property bool closeVisible: false
    property string closeName
    property var modeNames: []
    property int modeIndex: 0
    property var sourceRows: []
    property var targetItems: []
    property int targetIndex: 0
    // "ready", "downloading" or "" (no indicator).
    property string indicatorKind
    property string indicatorText
    property string statusText
    property string statusAction

    signal closeClicked()
    signal modeActivated(int index)
    signal sourceToggled(string code, bool checked)
    signal targetActivated(int index)
    signal statusActionClicked()

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    implicitWidth: 300 + 2 * 14
    implicitHeight: panel.implicitHeight + 2 * 12

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 2
        Layout.bottomMargin: 2
        implicitHeight: 1
        color: root.brush("SeparatorBrush")
    }
    component Heading: Text {
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: 600
        color: root.brush("CaptionBrush")
    }

    Rectangle {
        anchors.fill: parent
        radius: Look.radii.PanelRadius
        gradient: Look.brushes.PanelBrush
        border.width: 1
        border.color: root.brush("SeparatorBrush")
    }

    ColumnLayout {
        id: panel
        x: 14
        y: 12
        width: 300
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                objectName: "Title"
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: 13
                font.weight: 600
                color: root.brush("TitleBrush")
                verticalAlignment: Text.AlignVCenter
            }
            Controls.Button {
                objectName: "Close"
                visible: root.closeVisible
                text: "✕"
                font.pixelSize: 13
                leftPadding: 6
                rightPadding: 6
                topPadding: 2
                bottomPadding: 2
                Accessible.name: root.closeName
                Controls.ToolTip.text: root.closeName
                Controls.ToolTip.visible: hovered
                contentItem: Text {
                    text: "✕"
                    font.pixelSize: 13
                    color: root.brush("TitleBrush")
                }
                background: Rectangle {
                    radius: Look.radii.RowRadius
                    color: root.brush("HoverBrush")
                }
                onClicked: root.closeClicked()
            }
        }

        ComboBox {
            objectName: "ModePicker"
            Layout.alignment: Qt.AlignRight
            Layout.minimumWidth: 200
            model: root.modeNames
            currentIndex: root.modeIndex
            onActivated: (index) => {
                root.modeActivated(index);
                currentIndex = Qt.binding(() => root.modeIndex);
            }
        }

        Divider {}
        Heading { text: root.fromHeading }

        ColumnLayout {
            objectName: "SourceLanguages"
            Layout.fillWidth: true
            spacing: 2
            Repeater {
                model: root.sourceRows
                RowLayout {
                    required property var modelData
                    objectName: "SourceRow_" + modelData.code
                    Layout.fillWidth: true
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: modelData.label
                        font.pixelSize: 13
                        color: root.brush("ItemBrush")
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.Wrap
                    }
                    CheckBox {
                        objectName: "SourceCheck_" + modelData.code
                        Layout.alignment: Qt.AlignRight
                        checked: modelData.checked
                        enabled: modelData.enabled
                        Accessible.name: modelData.label
                        onToggled: root.sourceToggled(modelData.code, checked)
                    }
                }
            }
        }

        Divider {}
        Heading { text: root.toHeading }

        SubtitleTargetPicker {
            Layout.fillWidth: true
            targetItems: root.targetItems
            targetIndex: root.targetIndex
            indicatorKind: root.indicatorKind
            indicatorText: root.indicatorText
            statusText: root.statusText
            statusAction: root.statusAction
            onTargetActivated: (index) => root.targetActivated(index)
            onStatusActionClicked: root.statusActionClicked()
        }
    }
}
