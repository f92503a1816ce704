// Villa Sunvara: Side Streets, episode 1, "Market Day".
// A Saturday in town with three friends of the villa. Maren has planned the market to the minute, Corentin wants
// an old radio with a warm voice, and Yael wants to sell her postcards. A small dog with a stolen lemon undoes the
// plan; following it finds the radio, and the evening ends on the terrace with Maren's tart and the radio's first
// song. The book ends here.
//
// Read by the season's end:
//   $s05001_first    whom the player went with first: "maren", "corentin" or "yael"
//   $s05001_dog      how the dog was caught: "chase", "sausage" (premium) or "sketch"
//   $s05001_partner  whom the evening's dance is with: "corentin", "yael", "maren" or "none"

=== S05_E001
tags: market

if $playername == null or $playername == ""
  set $playername = "Alex"
end
@ scene DAYWEAR market_day In
Saturday in town. Striped awnings, a church bell that is seven minutes fast, and the smell of peaches everywhere.
@ actor maren_serious right
Maren (serious): Nine o'clock, fountain, as agreed. You're two minutes early. I've put that in the notes.
@ marovanIntro maren;Stage manager;Runs every weekend to the minute;Has never once been late
Me (happy): Good morning to you too, Maren. What's the plan?
Maren (serious): Lemons at nine twenty. Bread at nine forty. Coffee at ten, and not before. Coffee before ten is chaos.
@ actor corentin_happy left
Corentin (happy): Radio stall at nine fifteen! Somewhere in this market there's a radio with a warm voice. I can feel it.
@ marovanIntro corentin;Lights and sound;Has a cue for everything;Labels his cables by mood
Maren (angry): The radio stall is not in the plan.
Corentin (excited): The radio stall is the plan. Everything else is the interval.
@ goout corentin
@ actor yael_happy left
Yael (happy): And I've got forty postcards of the villa to sell, and a folding table that only folds one way.
@ marovanIntro yael;Painter;Sells pictures of places she has barely seen;Laughs before the joke ends
Yael (excited): {$playername}, come with me! No, with them. No, with me. You choose, I can't.
choose
  - me_serious: Help Maren find the perfect lemons.
      set $s05001_first = "maren"
      -> S05_E001_Lemons
  - me_happy: Hunt for the radio with Corentin.
      set $s05001_first = "corentin"
      -> S05_E001_Radio
  - me_happy: Set up Yael's table of postcards.
      set $s05001_first = "yael"
      -> S05_E001_Postcards
end

=== S05_E001_Lemons
@ goout all
@ actor maren_thinking right
Maren (serious): A lemon should be heavy for its size, bright, and slightly smug. Like a good stage manager.
Me (surprised): You're weighing every lemon on the stall.
Maren (serious): The tart is at seven. The tart has never once been late. The tart is not going to start today.
Me (happy): This one. Heavy, bright, and very smug.
Maren (happy): Oh. Oh, that's a lemon. You have an eye. I'll note that too.
@ affinity maren 1 show
-> S05_E001_Dog

=== S05_E001_Radio
@ goout all
@ actor corentin_excited left
Corentin (excited): Look at them. Wood and brass and little glowing dials. Every one of them has a voice.
Me (suspicious): Most of them have a price tag that says "as seen".
Corentin (happy): That's a kind of honesty. I respect it. This one hums in C. That's a good sign.
Me (thinking): He's talking to the radio. He's labelling it, in his head, by mood. Hopeful, I'd guess.
Corentin (sad): Sold. Of course. Someone's coming for it at noon.
@ affinity corentin 1 show
-> S05_E001_Dog

=== S05_E001_Postcards
@ goout all
@ actor yael_happy left
Yael (happy): The trick with a folding table is to shout at it kindly. There. It's standing. It's proud of itself.
Me (surprised): These are beautiful. Is that the villa from the sea?
Yael (embarrassed): From the sea, at sunset, with a few more towers than it has. I was very tired when I painted it.
Me (happy): Nobody wants a postcard of a villa with the right number of towers.
Yael (excited): That's what I say! Nobody has ever said it back.
@ affinity yael 1 show
-> S05_E001_Dog

=== S05_E001_Dog
if $s05001_first == "maren"
  A small, scruffy dog trots between the stalls with a lemon in its mouth. Maren's lemon. The smug one.
else
  A small, scruffy dog trots between the stalls with a lemon in its mouth. Maren's lemon, weighed for ten minutes.
end
@ actor maren_angry right
Maren (angry): That dog is not in the plan!
@ actor yael_surprised left
Yael (surprised): It's got a collar. It says... Pepper. It's a Pepper! Look at its little face!
Me (thinking): Pepper looks back at us, wags once, and walks off into the crowd with the tart's only hope.
@ optionGroup pepper
@ optionPrices B
choose
  - me_serious: Run after the dog.
      set $s05001_dog = "chase"
      Me (thinking): Round the fish stall, under the cheese, past a very surprised brass band. Pepper is faster.
      Me (angry): Pepper is also enjoying this.
  - *me_happy: Buy a sausage and let the dog come to you.
      set $s05001_dog = "sausage"
      Me (happy): One sausage, held out low. Pepper stops, thinks it over, and trades the lemon like a gentleman.
      Maren (happy): A sausage for a lemon. Best trade in the whole market, and back in the plan by nine thirty.
      @ affinity maren 1 show
  - me_happy: Ask Yael to sketch the dog for a notice.
      set $s05001_dog = "sketch"
      Yael (happy): Two minutes. Ears, whiskers, look of pure guilt. Done.
      Me (surprised): Somebody's already pointing at it. "That's the radio man's dog!"
      @ affinity yael 1 show
end
@ goout all
-> S05_E001_Owner

=== S05_E001_Owner
@ scene DAYWEAR market_pepper_day In
Pepper leads us straight to the radio stall and sits under it as if nothing ever happened.
if $s05001_dog != "sausage"
  He drops the lemon at the feet of the old man behind the stall, like a tip. It is hardly even chewed.
  @ actor maren_happy right
  Maren (happy): The lemon! Back in the plan. Slightly damp, but back in the plan.
  @ goout maren
end
@ actor corentin_surprised left
Corentin (surprised): The radio stall. The one with the radio. My radio. The sold one.
The old man laughs until he has to sit down. Nobody bought the radio(MC) he put it by for Pepper.
Me (happy): Pepper listens to the radio?
Corentin (happy): Of course he does. Every good dog has a favourite station.
if $s05001_first == "corentin"
  Corentin (excited): He says anyone who brings Pepper home gets first pick. He's looking at you, {$playername}.
else
  Corentin (excited): He says anyone who brings Pepper home gets first pick. Please pick the radio. Please.
end
if $s05001_first == "corentin"
  Me (happy): The radio. The one that hums in C. For Corentin.
else
  Me (happy): The radio. The one Corentin can't stop looking at. For Corentin.
end
Corentin (embarrassed): I don't know what to say. I've got a cue for everything and I don't have one for this.
@ affinity corentin 2 show
@ goout all
-> S05_E001_Evening

=== S05_E001_Evening
@ scene EVENINGWEAR terrace_night In
Seven o'clock exactly. The tart is on the table, the lemon was smug to the end, and the radio is warming up.
@ actor maren_happy right
Maren (happy): On time. Everything on time. Except the whole middle of the day, which I'm choosing to forget.
if $s05001_first == "maren"
  Maren (embarrassed): And the lemon you picked was perfect. I've noted it. Twice. Once in pen.
end
@ actor yael_happy left
if $s05001_dog == "sketch"
  Yael (happy): I've pinned Pepper's picture over the bread stall. Twelve people asked to buy it. I sold it fourteen times.
elif $s05001_first == "yael"
  Yael (happy): I sold thirty-one postcards, and the table never folded once. It likes you better than me.
else
  Yael (happy): I sold thirty-one postcards. Nine of them to the same man, who wanted all the towers.
end
@ goout all
@ actor corentin_happy left
Corentin (happy): Ladies, gentlemen, lemons: the first song. I've labelled this cable "romantic". Don't touch it.
The radio crackles, finds a station, and plays something slow with a lot of strings.
Me (thinking): A slow song, a warm night, and three people pretending not to look at me. Who do I ask?
@ optionGroup dance
@ optionPrices C
choose
  - me_flirty: Dance with Corentin, who's been humming all day.
      set $s05001_partner = "corentin"
      Corentin (flirty): You picked the radio for me. I'd like to pick the next song for you. And the one after.
      @ couple corentin player
  - me_happy: Dance with Yael, who laughs before the joke ends.
      set $s05001_partner = "yael"
      @ goout corentin
      @ actor yael_flirty right
      Yael (flirty): I'm going to paint this. I'll get it wrong. I'll give us a few more stars than there are.
      @ couple yael player
  - *me_flirty: Ask Maren, who has never once danced off schedule.
      set $s05001_partner = "maren"
      @ goout corentin
      @ actor maren_embarrassed right
      Maren (embarrassed): This isn't in the notes. I... don't mind. Write it in. In pen.
      @ couple maren player
  - me_serious: Just listen, with a slice of tart.
      set $s05001_partner = "none"
      Me (happy): The tart is perfect, the radio is warm, and Pepper is asleep on my feet. Who let Pepper in?
end
@ goout all
Later, the three of them argue about tomorrow's plan until the radio plays the late news and everyone falls asleep.
Me (thinking): Sunday: no plan. Maren says that is also a plan. I think I'm going to like this town.
