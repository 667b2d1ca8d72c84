//! Writes a lexicon image: reads words, one per line (UTF-8), and writes the set of distinct words
//! as a finite-state-transducer image to the file named by the only argument.

use std::collections::BTreeSet;
use std::fs::File;
use std::io::{self, BufRead, BufWriter};

fn main() -> Result<(), Box<dyn std::error::Error>> {
    let out = std::env::args().nth(1).ok_or("usage: pelko-lexicon-builder OUT.fst < words")?;
    let mut words = BTreeSet::new();
    for line in io::stdin().lock().split(b'\n') {
        let mut line = line?;
        if line.last() == Some(&b'\r') {
            line.pop();
        }
        if !line.is_empty() && std::str::from_utf8(&line).is_ok() {
            words.insert(line);
        }
    }
    let mut builder = fst::SetBuilder::new(BufWriter::new(File::create(&out)?))?;
    for word in &words {
        builder.insert(word)?;
    }
    builder.finish()?;
    Ok(())
}
