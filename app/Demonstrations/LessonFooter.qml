import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The common end of a lesson: the local-only note and the reset button, then a folding
// how-it-works note.
Column {
    id: footer
    property string localText: ""
    property string resetText: ""
    property string howItWorksTitle: ""
    property string howItWorks: ""
    signal resetClicked()

    spacing: 20

    RowLayout {
        width: footer.width
        Hint {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: footer.localText
        }
        Button {
            objectName: "ResetButton"
            text: footer.resetText
            onClicked: footer.resetClicked()
        }
    }
    Column {
        width: footer.width
        Controls.Button {
            id: toggle
            objectName: "HowItWorksButton"
            width: footer.width
            padding: 0
            flat: true
            text: (note.visible ? "▾ " : "▸ ") + footer.howItWorksTitle
            font.pixelSize: 12
            background: Item {}
            contentItem: Text {
                text: toggle.text
                font: toggle.font
                color: LessonKit.brush("HintBrush")
                horizontalAlignment: Text.AlignLeft
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: note.visible = !note.visible
        }
        Hint {
            id: note
            objectName: "HowItWorksNote"
            visible: false
            topPadding: 4
            width: footer.width
            text: footer.howItWorks
        }
    }
}
